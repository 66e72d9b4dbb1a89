// The C++ model unit for an OdeSystem: odefun, STATE_COUNT and PARAM_COUNT in
// the namespace of the model's name, as models/model.h describes (the name
// tables come from <name>_names.txt).
#pragma once

#include <string>

#include "ode_system.h"

namespace sbml_import {

// `origin` (the SBML file) goes into the header comment; modelName is an
// identifier (add_model checks it).
std::string modelSource(const OdeSystem& system, const std::string& origin, const std::string& modelName);

}  // namespace sbml_import
