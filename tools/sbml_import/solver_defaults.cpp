#include "solver_defaults.h"

#include <algorithm>
#include <cmath>

namespace sbml_import {

Tolerances defaultTolerances(const OdeSystem& system) {
  Tolerances t;
  // The smallest nonzero initial state sets the scale: the absolute
  // tolerance stays a millionth of it at most.
  double smallest = 1.0;
  for (const Quantity& q : system.states) {
    const double magnitude = std::fabs(q.value);
    if (magnitude > 0.0 && std::isfinite(magnitude)) smallest = std::min(smallest, magnitude);
  }
  t.absolute = std::min(t.absolute, 1e-6 * smallest);
  return t;
}

}  // namespace sbml_import
