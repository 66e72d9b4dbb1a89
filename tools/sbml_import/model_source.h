// The C++ model unit for an OdeSystem: odefun, STATE_COUNT and PARAM_COUNT in
// the namespace of the model's name, as models/model.h describes (the name
// tables come from <name>_names.txt).
#pragma once

#include <cstddef>
#include <string>

#include "ode_system.h"

namespace sbml_import {

// How odefun and observe are written: as compiled code (one function, or
// member functions of a few hundred lines for larger models), or as tables,
// programs that models/expression_program.h runs, which compile in seconds
// whatever the model's size. `automatic` takes the table form from
// tableFrom definitions and derivatives on, where compiling the code would
// take minutes.
enum class UnitForm { automatic, compiled, table };
constexpr std::size_t tableFrom = 1500;

// `origin` (the SBML file) goes into the header comment; modelName is an
// identifier (add_model checks it). Throws UntranslatedCode
// (program_writer.h) when the table form is asked for and cannot hold the
// model's math.
std::string modelSource(const OdeSystem& system, const std::string& origin, const std::string& modelName,
                        UnitForm form = UnitForm::automatic);

}  // namespace sbml_import
