#include "solver/fresh_step.h"

namespace solver {

bool freshStep(const double* from, const double* params, double dt, double* stepRecord, SolveFailure* failure,
               CVRhsFn rhs, const StopCheck* stop) {
  const double grid[2] = {0.0, dt};
  return cvode_sim(grid, 2, from, params, rhs, stepRecord, failure, stop) == 0;
}

}  // namespace solver
