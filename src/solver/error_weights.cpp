/*
 * Fills the weights in a single loop: with tolerances 1e-3 and 1e-6, a component of -2 gets 1 /
 * 0.002001, about 499.75.
 */
#include "solver/error_weights.h"

#include <nvector/nvector_serial.h>

#include <cmath>

namespace solver {

void scalarToleranceWeights(N_Vector y, N_Vector weights, double relative, double absolute) {
  const sunindextype n = NV_LENGTH_S(y);
  const sunrealtype* yd = NV_DATA_S(y);
  sunrealtype* wd = NV_DATA_S(weights);
  for (sunindextype i = 0; i < n; ++i) wd[i] = 1.0 / (relative * std::fabs(yd[i]) + absolute);
}

}  // namespace solver
