#include "case_source.h"

#include <algorithm>

#include "model_source.h"
#include "registration_source.h"
#include "solver_defaults.h"

namespace conformance {

namespace {

bool listed(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The code of variable `id` in the units the settings ask for, or "" with
// `why` set when the model has no value of that name.
std::string variableCode(const sbml_import::OdeSystem& system, const Settings& settings, const std::string& id,
                         std::string& why) {
  const auto value = system.valueCode.find(id);
  if (value == system.valueCode.end()) {
    why = "the variable '" + id + "' is no value the model defines";
    return "";
  }
  const auto species = system.species.find(id);
  if (species == system.species.end()) return value->second;
  const bool toAmount = species->second.concentration && listed(settings.amount, id);
  const bool toConcentration = !species->second.concentration && listed(settings.concentration, id);
  if (!toAmount && !toConcentration) return value->second;
  const auto size = system.valueCode.find(species->second.compartment);
  if (size == system.valueCode.end()) {
    why = "the compartment of '" + id + "' has no size to convert its value with";
    return "";
  }
  return "(" + value->second + (toAmount ? " * " : " / ") + size->second + ")";
}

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
  const sbml_import::Tolerances tolerances = sbml_import::defaultTolerances(system);
  f.derives = system.derives;
  f.derivedParams = system.derivedParams;
  f.relativeTolerance = tolerances.relative;
  f.absoluteTolerance = tolerances.absolute;
  return f;
}

}  // namespace

CaseCode caseSource(const sbml_import::OdeSystem& system, const Settings& settings, const std::string& ns,
                    const std::string& origin) {
  CaseCode result;
  std::string outputs;
  for (std::size_t k = 0; k < settings.variables.size(); ++k) {
    const std::string code = variableCode(system, settings, settings.variables[k], result.unreported);
    if (code.empty()) return result;
    outputs += "  out[" + std::to_string(k) + "] = " + code + ";\n";
  }
  std::string observe = "namespace " + ns + " {\n\nvoid observe(const double* xs, const double* ps, double* out) {\n" +
                        "  [[maybe_unused]] const models::ReadOnly x{xs};\n" +
                        "  [[maybe_unused]] const models::ReadOnly p{ps};\n";
  for (const sbml_import::Definition& d : system.definitions) {
    observe += "  [[maybe_unused]] const double " + d.local + " = " + d.code + ";\n";
  }
  observe += outputs + "}\n\n}  // namespace " + ns + "\n";
  result.source = sbml_import::modelSource(system, origin, ns) + "\n" +
                  registration::registrationSource(facts(system, ns, origin)) + "\n" + observe;
  return result;
}

}  // namespace conformance
