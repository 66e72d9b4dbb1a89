// The model as the solver calls it: its right-hand side with the parameters,
// under a watch over the work of the current output time and the caller's
// stop check.
#pragma once

#include <cvodes/cvodes.h>

#include "models/model.h"
#include "solver/solver_contract.h"
#include "solver/solver_setup.h"

namespace solver {

class GroupedJacobian;
class ExactJacobian;

// What the solver's user data points to. The model itself still receives the
// parameter array as its user data.
struct WatchedModel {
  const models::Model* model;
  const double* params;
  const StopCheck* stop;
  // The model's time at the solver's time 0: a solver restarted for each
  // output step starts at 0, while the model's math reads the run's time.
  double timeOffset = 0.0;
  long evaluations = 0;  // in the current output time
  bool stopped = false;
  // The difference-quotient Jacobian in groups of columns, when the solver
  // uses it (see setUpSolver).
  GroupedJacobian* jacobian = nullptr;
  // The exact Jacobian, in the fast mode (solver/fast_sim.h).
  ExactJacobian* exact = nullptr;
};

// Counts one evaluation of the model under the watch; false when the watch
// ends the solve there (the work limit, or the caller's stop).
bool countEvaluation(WatchedModel& watched);

// Calls the model; ends the solve (an unrecoverable right-hand-side failure
// to the solver) when the work limit is reached or the caller asks to stop.
int watchedRhs(sunrealtype t, N_Vector y, N_Vector ydot, void* userData);

// Solves on from the solver's current state to `time` (CV_NORMAL: past it,
// then interpolated there) with a fresh work count, and copies the state
// reached, even after a failure, to out (the model's stateCount values). Returns the
// solver's flag, or workLimitFlag for a solve the work limit ended. Throws
// Interrupted when the stop check ended it.
int solveToOutput(Solver& s, WatchedModel& model, double time, double* out);

}  // namespace solver
