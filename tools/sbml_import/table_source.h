// The table form of a model unit's odefun and observe: the definitions,
// derivatives and observables as programs (models/expression_program.h)
// in arrays of numbers, run by the one evaluator over each number type.
#pragma once

#include <string>

#include "ode_system.h"

namespace sbml_import {

// The unit's text from the STATE_COUNT line's end to ODEFUN_INSTANCES
// (exclusive), and observe() where the model has observables. Throws
// UntranslatedCode (program_writer.h) when an expression is of a form the
// programs do not hold.
struct TableSource {
  std::string odefun;
  std::string observe;
};
TableSource tableSource(const OdeSystem& system);

}  // namespace sbml_import
