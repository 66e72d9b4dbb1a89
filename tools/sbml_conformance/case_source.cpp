/*
 * Builds the code of one conformance case from an imported system: first the initialiser list of
 * the variables to report, then the model's unit followed by its registration, both under the same
 * namespace. A variable that can't be reported ends the work early with its reason in
 * `unreported`, before any source is generated.
 */
#include "case_source.h"

#include <algorithm>

#include "cxx_literal.h"
#include "model_source.h"
#include "registration_source.h"
#include "solver_defaults.h"

namespace conformance {

namespace {

// Linear search, enough for the short lists of a case's settings.
bool listed(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The initialiser of variable `id` in the units the settings ask for, or ""
// with `why` set when the model has no value of that name.
std::string reportedVariable(const sbml_import::OdeSystem& system, const Settings& settings, const std::string& id,
                             std::string& why) {
  if (system.valueCode.count(id) == 0) {
    why = "the variable '" + id + "' is no value the model defines";
    return "";
  }
  const auto species = system.species.find(id);
  // A conversion is needed only where the system holds a species in one form and the settings list
  // it under the other; a species already in the form asked for is reported as it is.
  const bool toAmount = species != system.species.end() && species->second.concentration && listed(settings.amount, id);
  const bool toConcentration =
      species != system.species.end() && !species->second.concentration && listed(settings.concentration, id);
  if (!toAmount && !toConcentration) return "{" + registration::cxxLiteral(id) + ", nullptr, false}";
  // Either flag implies that the species was found, so the iterator can be dereferenced from here
  // on.
  if (system.valueCode.count(species->second.compartment) == 0) {
    why = "the compartment of '" + id + "' has no size to convert its value with";
    return "";
  }
  // The last member tells runCase to multiply by the compartment's size (true) or to divide by it:
  // a concentration of 2 in a compartment of size 3 is reported as the amount 6, an amount of 6 as
  // the concentration 2.
  return "{" + registration::cxxLiteral(id) + ", " + registration::cxxLiteral(species->second.compartment) + ", " +
         (toAmount ? "true" : "false") + "}";
}

// Each name is pushed together with its default value, so the names and the data agree in length,
// which registrationSource requires.
registration::ModelFacts facts(const sbml_import::OdeSystem& system, const std::string& ns, const std::string& origin) {
  registration::ModelFacts f;
  f.name = ns;
  f.description = "conformance case " + origin;
  for (const sbml_import::Quantity& q : system.states) {
    f.names.states.push_back({q.id, q.description});
    f.defaultX0.push_back(q.value);
  }
  for (const sbml_import::Quantity& q : system.params) {
    f.names.params.push_back({q.id, q.description});
    f.defaultParams.push_back(q.value);
  }
  for (const sbml_import::Observable& o : system.observables) f.names.observables.push_back({o.id, o.description});
  const sbml_import::Tolerances tolerances = sbml_import::defaultTolerances(system);
  f.differentiable = true;  // modelSource writes the templated form
  f.derives = system.derives;
  f.derivedParams = system.derivedParams;
  f.events = !system.events.empty();
  f.readsTime = system.readsTime;
  f.relativeTolerance = tolerances.relative;
  f.absoluteTolerance = tolerances.absolute;
  return f;
}

}  // namespace

CaseCode caseSource(const sbml_import::OdeSystem& system, const Settings& settings, const std::string& ns,
                    const std::string& origin) {
  CaseCode result;
  std::string list;
  for (const std::string& id : settings.variables) {
    // Entries keep the order of settings.variables, because runCase matches them to the expected
    // columns by position. A successful entry has at least its braces, so an empty one can only
    // mean that `unreported` was set.
    const std::string entry = reportedVariable(system, settings, id, result.unreported);
    if (entry.empty()) return result;
    list += (list.empty() ? "" : ", ") + entry;
  }
  result.reported = "{" + list + "}";
  result.source = sbml_import::modelSource(system, origin, ns) + "\n" +
                  registration::registrationSource(facts(system, ns, origin));
  return result;
}

}  // namespace conformance
