// sbml_import [--form=compiled|table] <model.xml> <output prefix> [<model name>]
//
// Writes <prefix>.cpp (a model unit: odefun, STATE_COUNT, PARAM_COUNT in the
// namespace <model name>; derive() too when initial assignments define
// values, and observe() for the values that are not states: compartment
// sizes, parameters, assignment-rule values, reaction rates, listed as
// observables in the name table), <prefix>_params.txt, <prefix>_x0.txt, <prefix>_names.txt,
// <prefix>_derived.txt (which parameters initial assignments derive) and
// <prefix>_solver.txt (default tolerances, see solver_defaults.h). A model
// it cannot honour is refused with a message naming the element, and
// nothing is written.
//
// What it reads: SBML Level 2 and 3 core. Species become states (their
// values: concentrations, or amounts with hasOnlySubstanceUnits), unless
// constant (then parameters) or set by an assignment rule; boundary species
// keep their value unless a rate rule moves them; parameters with a rate
// rule become states. Compartment sizes, global and reaction-local
// parameters and constant species are the parameter vector. Stoichiometries,
// conversion factors, function definitions (inlined), assignment rules
// (sorted), rate rules, initial assignments (evaluated into the default
// data, and recomputed from the parameters at the start of each run) and
// MathML arithmetic, power, root, exp, ln, log, abs, floor, ceiling,
// factorial, trigonometric and hyperbolic functions and their inverses,
// min, max, rem, quotient, piecewise, relations and logic are honoured.
// Stoichiometries from stoichiometryMath, assignment rules or rate rules (a
// state), species reference ids in math, compartments with rate rules
// (states; the concentrations in them change with their size too), Level 3
// Version 2 math and hierarchical models (flattened by libSBML) are
// honoured too.
// Time in the math is the model's time (odefun's t, which the solver driver
// keeps absolute across its restarts). Events become the unit's
// modelEvents() (models/model_events.h): triggers, delays, priorities and
// assignments; what they assign is a state.
// rateOf(x) is x's rate of change: a state's derivative, 0 for what stays
// fixed in time. Assignment rules, reaction rates and the rates rateOf reads
// are computed in the order of what each reads.
// Compartment sizes given by assignment rules dilute the concentrations in
// them at the rate of the rule's time derivative (time_derivative.h).
// odefun and observe are compiled code, or, for models of 1,500 definitions
// and derivatives or more, tables run by models/expression_program.h
// (model_source.h); --form chooses one.
// Refused, naming the element: delay(), algebraic rules, fast reactions, constant species in compartments whose
// size changes, reactions without a kinetic law, required Level 3
// packages other than comp, and anything the SBML consistency checks reject.
#include <cstdio>
#include <fstream>
#include <string>

#include "data_files.h"
#include "model_source.h"
#include "program_writer.h"
#include "sbml_reader.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  sbml_import::UnitForm form = sbml_import::UnitForm::automatic;
  int first = 1;
  if (argc > 1 && std::string(argv[1]).rfind("--form=", 0) == 0) {
    const std::string chosen = std::string(argv[1]).substr(7);
    if (chosen != "compiled" && chosen != "table") {
      std::fprintf(stderr, "sbml_import: --form must be compiled or table (got '%s')\n", chosen.c_str());
      return 2;
    }
    form = chosen == "table" ? sbml_import::UnitForm::table : sbml_import::UnitForm::compiled;
    first = 2;
  }
  const int positional = argc - first;
  if (positional != 2 && positional != 3) {
    std::fprintf(stderr, "usage: sbml_import [--form=compiled|table] <model.xml> <output prefix> [<model name>]\n");
    return 2;
  }
  const std::string input = argv[first];
  const std::string prefix = argv[first + 1];
  const std::string name = positional == 3 ? argv[first + 2] : baseName(prefix);
  sbml_import::OdeSystem system;
  try {
    system = sbml_import::readSbml(input);
  } catch (const sbml_import::Refusal& refusal) {
    std::fprintf(stderr, "sbml_import: %s: %s\n", input.c_str(), refusal.what());
    return 1;
  }
  std::string unit;
  try {
    unit = sbml_import::modelSource(system, baseName(input), name, form);
  } catch (const sbml_import::UntranslatedCode& untranslated) {
    std::fprintf(stderr, "sbml_import: %s: the table form cannot hold the model's math: %s\n", input.c_str(),
                 untranslated.what());
    return 1;
  }
  const bool written = writeFile(prefix + ".cpp", unit) &&
                       writeFile(prefix + "_params.txt", sbml_import::parameterFile(system, name)) &&
                       writeFile(prefix + "_x0.txt", sbml_import::initialStateFile(system, name)) &&
                       writeFile(prefix + "_names.txt", sbml_import::nameFile(system, name)) &&
                       writeFile(prefix + "_derived.txt", sbml_import::derivedFile(system, name)) &&
                       writeFile(prefix + "_solver.txt", sbml_import::solverFile(system, name));
  if (!written) {
    std::fprintf(stderr, "sbml_import: cannot write the files %s*\n", prefix.c_str());
    return 1;
  }
  return 0;
}
