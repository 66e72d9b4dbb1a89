// One integration of the compiled-in model over a whole run, read at each
// output time: the opt-in alternative to a fresh solver per step. Faster,
// but its states differ from the fresh mode's in the last digits that the
// tolerances leave free, so a state grazing a threshold can change a verdict.
// Pure C++ (no host): set-up failures throw solver::SetupError with the
// same "ERROR: ..." messages as cvode_sim; failed solves are return values.
#pragma once

#include <cvodes/cvodes.h>

#include <memory>
#include <vector>

#include "models/model.h"
#include "solver/event_run.h"
#include "solver/solver_setup.h"
#include "solver/watched_model.h"
#include "solver/work_counts.h"

namespace solver {

class ContinuousSim {
 public:
  // Sets up the solver of cvode_sim (method, tolerances, limits) for the
  // model's odefun from start at time 0; model and params must outlive the
  // object. Throws SetupError. `algebra` as for setUpSolver.
  ContinuousSim(const models::Model& model, const double* start, const double* params,
                LibraryReports reports = LibraryReports::toStandardError,
                LinearAlgebra algebra = LinearAlgebra::fewerOperations);
  ContinuousSim(const ContinuousSim&) = delete;  // the solver may hold the address of `watched`
  ContinuousSim& operator=(const ContinuousSim&) = delete;

  // Integrates on to time t, beyond the previous one, with CV_NORMAL, and
  // writes the state interpolated at t into out (stateCount values).
  // Returns CVode's result: negative for a failed solve, after which out
  // holds what the solver holds, as in cvode_sim. The model's events
  // execute on the way (solver/event_run.h).
  int advanceTo(double t, double* out);

  // The solver's work since the start.
  WorkCounts work() const;

 private:
  int stateCount;
  WatchedModel watched;  // the solver's user data for a model with events
  Solver solver;
  std::unique_ptr<EventRun> events;
  double timeReached = startTime;
};

// The stepper form: each call advances one output step of length dt and
// writes its step record, the state at (k - 1) dt followed by the state at
// k dt, for k = 1, 2, ... Returns the result of advancing (negative: the
// solve failed, the record's second half holds what the solver holds).
class ContinuousStepper {
 public:
  ContinuousStepper(const models::Model& model, const double* start, const double* params, double dt,
                    LibraryReports reports = LibraryReports::toStandardError,
                    LinearAlgebra algebra = LinearAlgebra::fewerOperations);
  int operator()(double* stepRecord);
  WorkCounts work() const { return sim.work(); }

 private:
  ContinuousSim sim;
  double stepLength;
  int stepsDone = 0;
  std::vector<double> state;  // the state at stepsDone * stepLength
};

}  // namespace solver
