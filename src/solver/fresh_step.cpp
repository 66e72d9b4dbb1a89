/*
 * Integrates one output interval at a time from a fresh start, either through a single call of
 * cvode_sim or with a solver that is kept and reinitialised between calls. In the kept form each
 * call sets the model's time at the step's start, solves over local time, and adds the solver's
 * counters to a running total.
 */
#include "solver/fresh_step.h"

#include <nvector/nvector_serial.h>

#include <algorithm>

#include "solver/cvode_sim.h"

namespace solver {

bool freshStep(const models::Model& model, const double* from, const double* params, double dt, double* stepRecord,
               SolveFailure* failure, const StopCheck* stop) {
  const double grid[2] = {0.0, dt};
  return cvode_sim(grid, 2, from, params, model, stepRecord, failure, stop) == 0;
}

FreshStepper::FreshStepper(const models::Model& model, const double* params, double dt, const StopCheck* stop,
                           LibraryReports reports, LinearAlgebra algebra, const JacobianPattern* pattern)
    : watched{&model, params, stop}, stepLength(dt), libraryReports(reports), linearAlgebra(algebra) {
  if (pattern != nullptr) {
    jacobian = std::make_unique<GroupedJacobian>(*pattern, model.stateCount);
    // The solver's callbacks receive only `watched` as user data, so this pointer is how the
    // Jacobian function finds its groups.
    watched.jacobian = jacobian.get();
  }
}

bool FreshStepper::executeEventsAtStart(double* x) {
  if (watched.model->events.empty()) return true;
  if (!events) events = std::make_unique<EventRun>(*watched.model);
  return events->executeAtStart(runStart, watched.params, x);
}

bool FreshStepper::operator()(const double* from, double* stepRecord, SolveFailure* failure) {
  // A model of observables only has nothing to integrate.
  if (watched.model->stateCount == 0) return true;
  if (!solver) {
    // A refused set-up leaves no solver behind: the next step tries afresh.
    auto fresh = std::make_unique<Solver>();
    setUpSolver(*fresh, *watched.model, from, &watched, watched.model->rhs == nullptr ? nullptr : watchedRhs,
                libraryReports, linearAlgebra, jacobian.get());
    // executeEventsAtStart may have made the events already; that object is kept, so the triggers
    // it has seen carry into the first step.
    if (!watched.model->events.empty() && !events) events = std::make_unique<EventRun>(*watched.model);
    if (events) events->attach(*fresh);
    solver = std::move(fresh);
  } else {
    // The vector is the solver's output; it now becomes the step's start.
    std::copy(from, from + watched.model->stateCount, NV_DATA_S(solver->vector.get()));
    if (CVodeReInit(solver->memory.get(), startTime, solver->vector.get()) != 0) {
      throw SetupError("ERROR: Failed to initialise CVode");
    }
  }
  // start + k dt rather than a running sum, so step times do not drift.
  watched.timeOffset = runStart + static_cast<double>(stepsTaken) * stepLength;
  // Counted before the solve, so the end time below uses the new count: with runStart 5, dt 0.5
  // and two steps done, the offset is 6.0 and the end 6.5.
  ++stepsTaken;
  std::copy(from, from + watched.model->stateCount, stepRecord);
  double* const reached = stepRecord + watched.model->stateCount;
  const int flag = events ? events->advance(*solver, watched, startTime, stepLength,
                                            runStart + static_cast<double>(stepsTaken) * stepLength, reached)
                          : solveToOutput(*solver, watched, stepLength, reached);
  // CVodeReInit zeroes the solver's counters, so they are added up after each solve, before the
  // next step clears them.
  addWork(solver->memory.get(), workDone);
  if (jacobian) {
    // This count runs on across steps, so only its growth is added: readings of 12 and then 20 add
    // 12 and 8.
    workDone.jacobianRhsEvaluations += jacobian->rhsEvaluations() - jacobianEvaluationsCounted;
    jacobianEvaluationsCounted = jacobian->rhsEvaluations();
  }
  if (flag < 0 && failure != nullptr) *failure = SolveFailure{1, flag};
  return flag >= 0;
}

}  // namespace solver

