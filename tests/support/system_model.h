// A model value made at run time around a right-hand side of a test's own,
// for driving the solver and the core with systems no build registers.
#pragma once

#include <string>

#include "models/model.h"

namespace support {

// States x1.., parameters p1.., zero defaults; rhs may be null (a model the
// solver refuses to set up).
inline models::Model systemModel(models::OdeFunction rhs, int states, int params, const std::string& name = "test") {
  models::Model m;
  m.name = name;
  m.description = "a test system";
  m.stateCount = states;
  m.paramCount = params;
  for (int i = 1; i <= states; ++i) {
    m.stateNames.push_back("x" + std::to_string(i));
    m.stateDescriptions.push_back("state " + std::to_string(i));
  }
  for (int j = 1; j <= params; ++j) {
    m.paramNames.push_back("p" + std::to_string(j));
    m.paramDescriptions.push_back("parameter " + std::to_string(j));
  }
  m.rhs = rhs;
  m.defaultX0.assign(static_cast<std::size_t>(states), 0.0);
  m.defaultParams.assign(static_cast<std::size_t>(params), 0.0);
  return m;
}

}  // namespace support
