/*
 * Runs one solver over the whole grid, writing a row per output time and counting failed solves
 * instead of stopping at them. Models with events advance through EventRun, others through
 * solveToOutput; both are given watched, which carries the model, params and stop check.
 */
#include "solver/cvode_sim.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "solver/event_run.h"
#include "solver/solver_setup.h"
#include "solver/watched_model.h"

int cvode_sim(const double* grid, int count, const double* start, const double* params, const models::Model& model,
              double* out, solver::SolveFailure* firstFailure, const solver::StopCheck* stop) {
  const auto states = static_cast<std::size_t>(model.stateCount);
  solver::WatchedModel watched{&model, params, stop};
  // A refused set-up throws SetupError; the Solver frees what it holds first.
  solver::Solver s;
  // A null rhs is passed on as null, because the wrapper's own address would hide it from the
  // set-up.
  solver::setUpSolver(s, model, start, &watched, model.rhs == nullptr ? nullptr : solver::watchedRhs);
  std::unique_ptr<solver::EventRun> events;
  if (!model.events.empty()) {
    events = std::make_unique<solver::EventRun>(model);
    events->attach(s);
  }
  std::copy(start, start + states, out);
  int failures = 0;
  for (int r = 1; r < count; ++r) {
    // Whatever the solver holds, even after a failure, becomes row r.
    double* const row = out + static_cast<std::size_t>(r) * states;
    // The first interval starts at startTime, each later one at the previous output time.
    const int flag = events ? events->advance(s, watched, r == 1 ? solver::startTime : grid[r - 1], grid[r], grid[r], row)
                            : solver::solveToOutput(s, watched, grid[r], row);
    if (flag < 0) {
      if (failures == 0 && firstFailure != nullptr) *firstFailure = solver::SolveFailure{r, flag};
      ++failures;
    }
  }
  return failures;
}
