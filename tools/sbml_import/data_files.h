// The default data and name table that go beside a generated model:
// <prefix>_params.txt, <prefix>_x0.txt (one value a line, '%' comments, as
// the shipped models' data) and <prefix>_names.txt.
#pragma once

#include <string>

#include "ode_system.h"

namespace sbml_import {

std::string parameterFile(const OdeSystem& system, const std::string& modelName);
std::string initialStateFile(const OdeSystem& system, const std::string& modelName);

// One line per state and parameter: kind, 1-based index, id, description,
// separated by tabs.
std::string nameFile(const OdeSystem& system, const std::string& modelName);

// "derive" and the indexes of the derived parameters when the model's unit
// defines derive(), "events" when it defines modelEvents(), "time" when its
// odefun reads time; comments only when none.
std::string derivedFile(const OdeSystem& system, const std::string& modelName);

// The default relative and absolute tolerance, one a line.
std::string solverFile(const OdeSystem& system, const std::string& modelName);

}  // namespace sbml_import
