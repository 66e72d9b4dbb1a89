// Integration of the compiled-in model over a grid of output times.
#pragma once

#include <cvodes/cvodes.h>

#include <string>

#include "solver/solver_setup.h"

namespace solver {

// The first output time whose solve failed.
struct SolveFailure {
  int outputIndex = 0;  // r, the grid position
  int flag = 0;         // the solver's (negative) return flag
};

// The solver's name for one of its return flags, e.g. "CV_TOO_MUCH_WORK".
std::string solverFlagName(int flag);

}  // namespace solver

// Integrates rhs from start (STATE_COUNT values) at time 0 through the output
// times grid[1..count-1] with a fresh BDF solver, and writes count rows of
// STATE_COUNT values to out: row 0 is start, row r the state at grid[r]
// (grid[0] is not read). params goes to rhs as its user data, uncopied.
// Returns the number of output times whose solve failed; their rows still
// hold what the solver reached, and `firstFailure` (when given) receives the
// first of them. A failed set-up throws solver::SetupError.
int cvode_sim(const double* grid, int count, const double* start, const double* params, CVRhsFn rhs,
              double* out, solver::SolveFailure* firstFailure = nullptr);
