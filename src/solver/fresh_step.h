// One output step of the compiled-in model, taken the way trajverdict takes
// every step: a fresh solver from the step's start over [0, dt].
#pragma once

#include <memory>

#include "models/model.h"
#include "solver/event_run.h"
#include "solver/grouped_jacobian.h"
#include "solver/jacobian_pattern.h"
#include "solver/solver_contract.h"
#include "solver/solver_setup.h"
#include "solver/watched_model.h"
#include "solver/work_counts.h"

namespace solver {

// Writes the step record: `from` (the model's stateCount values) followed by
// the state reached at time dt. Returns false when the solve failed (the
// record then holds what the solver reached; `failure`, when given, says
// how). A failed set-up throws SetupError; a solve that `stop` ends throws
// Interrupted.
bool freshStep(const models::Model& model, const double* from, const double* params, double dt, double* stepRecord,
               SolveFailure* failure = nullptr, const StopCheck* stop = nullptr);

// freshStep for the steps of one run, with the same numbers to the last bit:
// the solver is set up once, at the first step, and reinitialised at the
// start of every later one, which restarts it as a new solver would start
// (order 1, no history, a new initial step and Jacobian) without creating
// and freeing its vectors and matrices again. model, params and stop must
// outlive the object.
class FreshStepper {
 public:
  // With `pattern` (the model's Jacobian entries that can be nonzero; the
  // caller vouches for it), the difference-quotient Jacobian perturbs the
  // columns that share no row together (solver/grouped_jacobian.h).
  FreshStepper(const models::Model& model, const double* params, double dt, const StopCheck* stop = nullptr,
               LibraryReports reports = LibraryReports::toStandardError,
               LinearAlgebra algebra = LinearAlgebra::fewerOperations, const JacobianPattern* pattern = nullptr);
  FreshStepper(const FreshStepper&) = delete;  // the solver holds the address of `watched`
  FreshStepper& operator=(const FreshStepper&) = delete;

  // As freshStep(model, from, params, dt, stepRecord, failure, stop), for
  // the next step of the run: the k-th call (from 0) steps from the model's
  // time start + k dt, which the model's math reads as its time. A model's
  // events carry from step to step (triggers seen, executions waiting).
  bool operator()(const double* from, double* stepRecord, SolveFailure* failure = nullptr);

  // Executes the events due at the run's start on x (the state the first
  // step will start from), for a caller that reports the state at the
  // start; without it the first step executes them. False when the events
  // fail (solverFlagName(eventFailureFlag) says how).
  bool executeEventsAtStart(double* x);

  // The model's time at the start of the next step, for a run that does not
  // start at 0; later steps follow it dt apart.
  void startAt(double time) {
    runStart = time;
    stepsTaken = 0;
    if (events) events->restart();
  }

  // The solver's work in the steps taken so far (not counting a step that
  // was interrupted).
  const WorkCounts& work() const { return workDone; }

 private:
  WatchedModel watched;
  double stepLength;
  LibraryReports libraryReports;
  LinearAlgebra linearAlgebra;
  WorkCounts workDone;
  double runStart = 0.0;
  long stepsTaken = 0;
  std::unique_ptr<GroupedJacobian> jacobian;  // with a pattern
  long jacobianEvaluationsCounted = 0;
  std::unique_ptr<Solver> solver;  // set up by the first step
  std::unique_ptr<EventRun> events;  // with the solver, for a model with events
};

}  // namespace solver
