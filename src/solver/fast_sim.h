// The opt-in fast mode: one integration through the whole run, as the
// continuous mode, with the model's exact Jacobian (solver/exact_jacobian.h)
// and, where that Jacobian is sparse enough to gain from it, the sparse
// direct solver KLU, whose analysis of the pattern is made once and kept
// through the run. Its states agree with the fresh mode's within the
// tolerances, not to the last bit. A model in the plain form (no exact
// derivatives) is integrated the same way with difference quotients.
#pragma once

#include <memory>
#include <vector>

#include "models/model.h"
#include "solver/event_run.h"
#include "solver/exact_jacobian.h"
#include "solver/jacobian_pattern.h"
#include "solver/solver_contract.h"
#include "solver/solver_setup.h"
#include "solver/watched_model.h"
#include "solver/work_counts.h"

namespace solver {

// The fast mode's linear algebra for a Jacobian pattern of n states: KLU
// where the pattern holds few enough entries, dense otherwise.
bool sparseAlgebraPays(const JacobianPattern& pattern, int n);

class FastStepper {
 public:
  // Sets up the integration from start at time 0 (the pattern is traced
  // there); model, params and stop must outlive the object. Throws
  // SetupError.
  FastStepper(const models::Model& model, const double* start, const double* params, double dt,
              const StopCheck* stop = nullptr, LibraryReports reports = LibraryReports::toStandardError);
  FastStepper(const FastStepper&) = delete;  // the solver holds the address of `watched`
  FastStepper& operator=(const FastStepper&) = delete;

  // Advances one output step of length dt and writes its step record: the
  // state at (k - 1) dt followed by the state at k dt, for k = 1, 2, ...
  // Returns the solver's result (negative: the solve failed, and the
  // record's second half holds what the solver holds). The model's events
  // execute on the way. Throws Interrupted when `stop` ends the solve.
  int operator()(double* stepRecord);

  bool exactJacobian() const { return jacobian != nullptr; }
  bool sparseSolver() const { return sparse; }
  WorkCounts work() const;

 private:
  WatchedModel watched;
  std::unique_ptr<ExactJacobian> jacobian;
  bool sparse = false;
  double stepLength;
  int stepsDone = 0;
  std::vector<double> state;  // the state at stepsDone * stepLength
  Solver solver;
  std::unique_ptr<EventRun> events;  // for a model with events
};

}  // namespace solver
