// One output step of the compiled-in model, taken the way trajverdict takes
// every step: a fresh solver from the step's start over [0, dt].
#pragma once

#include <memory>

#include "models/model.h"
#include "solver/solver_contract.h"
#include "solver/grouped_jacobian.h"
#include "solver/jacobian_pattern.h"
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

  // As freshStep(model, from, params, dt, stepRecord, failure, stop).
  bool operator()(const double* from, double* stepRecord, SolveFailure* failure = nullptr);

  // The solver's work in the steps taken so far (not counting a step that
  // was interrupted).
  const WorkCounts& work() const { return workDone; }

 private:
  WatchedModel watched;
  double stepLength;
  LibraryReports libraryReports;
  LinearAlgebra linearAlgebra;
  WorkCounts workDone;
  std::unique_ptr<GroupedJacobian> jacobian;  // with a pattern
  long jacobianEvaluationsCounted = 0;
  std::unique_ptr<Solver> solver;  // set up by the first step
};

}  // namespace solver
