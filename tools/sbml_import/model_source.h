// The C++ model unit for an OdeSystem: odefun, STATE_COUNT and PARAM_COUNT,
// as models/model.h declares them (the name tables come from <name>_names.txt).
#pragma once

#include <string>

#include "ode_system.h"

namespace sbml_import {

// `origin` (the SBML file) goes into the header comment.
std::string modelSource(const OdeSystem& system, const std::string& origin);

}  // namespace sbml_import
