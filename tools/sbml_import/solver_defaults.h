// The solver tolerances an imported model gets by default, chosen from its
// magnitudes: the shipped 1e-6 relative and 1e-10 absolute, with the
// absolute one tightened for models whose amounts are tiny, so that their
// states keep their relative accuracy.
#pragma once

#include "ode_system.h"

namespace sbml_import {

struct Tolerances {
  double relative = 1e-6;
  double absolute = 1e-10;
};

Tolerances defaultTolerances(const OdeSystem& system);

}  // namespace sbml_import
