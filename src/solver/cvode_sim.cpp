#include "solver/cvode_sim.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "models/model.h"
#include "solver/solver_setup.h"

std::string solver::solverFlagName(int flag) {
  // The library hands out a copy of its name for the flag, to be freed.
  char* name = CVodeGetReturnFlagName(flag);
  if (name == nullptr) return "an unknown solver failure";
  std::string copy(name);
  std::free(name);
  return copy;
}

int cvode_sim(const double* grid, int count, const double* start, const double* params, CVRhsFn rhs,
              double* out, solver::SolveFailure* firstFailure) {
  const auto states = static_cast<std::size_t>(STATE_COUNT);
  // A refused set-up throws SetupError; the Solver frees what it holds first.
  solver::Solver s;
  solver::setUpSolver(s, start, params, rhs);
  std::copy(start, start + states, out);
  const double* const reached = NV_DATA_S(s.vector.get());
  int failures = 0;
  for (int r = 1; r < count; ++r) {
    sunrealtype time = solver::startTime;
    // CV_NORMAL: integrate past grid[r] and interpolate the state there.
    const int flag = CVode(s.memory.get(), grid[r], s.vector.get(), &time, CV_NORMAL);
    if (flag < 0) {
      if (failures == 0 && firstFailure != nullptr) *firstFailure = solver::SolveFailure{r, flag};
      ++failures;
    }
    // Whatever the solver holds, even after a failure, becomes row r.
    std::copy(reached, reached + states, out + static_cast<std::size_t>(r) * states);
  }
  return failures;
}
