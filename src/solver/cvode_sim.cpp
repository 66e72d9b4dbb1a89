#include "solver/cvode_sim.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "models/model.h"
#include "solver/sundials_handles.h"

namespace {

constexpr sunrealtype startTime = 0.0;
constexpr sunrealtype relativeTolerance = 1e-6;
constexpr sunrealtype absoluteTolerance = 1e-10;
constexpr sunrealtype largestStep = 1e14;
constexpr sunrealtype smallestStep = 1e-14;
constexpr int maxConvergenceFailures = 1000000;
constexpr long maxStepsPerOutput = 1000000000L;
constexpr int maxErrorTestFailures = 15;

// What the solver's user data points to: the model's right-hand side and its
// parameters, and the watch over the work of the current output time. The
// model itself still receives the parameter array as its user data.
struct WatchedModel {
  CVRhsFn rhs;
  const double* params;
  const solver::StopCheck* stop;
  long evaluations = 0;  // in the current output time
  bool stopped = false;
};

// Evaluations between two stop checks: a few milliseconds of work at most.
constexpr long evaluationsPerStopCheck = 256;

// Calls the model; ends the solve (an unrecoverable right-hand-side failure
// to the solver) when the work limit is reached or the caller asks to stop.
int watchedRhs(sunrealtype t, N_Vector y, N_Vector ydot, void* userData) {
  auto* model = static_cast<WatchedModel*>(userData);
  ++model->evaluations;
  if (model->evaluations > solver::maxEvaluationsPerOutput) return -1;
  if (model->stop != nullptr && model->evaluations % evaluationsPerStopCheck == 0 && (*model->stop)()) {
    model->stopped = true;
    return -1;
  }
  return model->rhs(t, y, ydot, const_cast<double*>(model->params));
}

// Everything one call creates. Members are destroyed in reverse order: the
// vector, the solver memory, the linear solver, the matrix, the state copy,
// and the context last.
struct Solver {
  solver::Context context;
  std::unique_ptr<double[]> stateCopy;
  solver::Matrix matrix;
  solver::LinearSolver linearSolver;
  solver::SolverMemory memory;
  solver::Vector vector;
};

// Ends the integration with message when a set-up call did not succeed. The
// error travels as an exception, so the Solver is gone before the caller
// reports it.
void check(int result, const char* message) {
  if (result != 0) throw solver::SetupError(message);
}

// Creates and configures the solver for an integration from start at time 0.
// A missing context, vector or solver memory is not tested on its own: the
// call that needs it fails and reports.
void setUp(Solver& s, const double* start, WatchedModel& model) {
  const auto states = static_cast<std::size_t>(STATE_COUNT);
  s.context = solver::makeContext();
  s.stateCopy.reset(new (std::nothrow) double[states]);
  if (!s.stateCopy) {
    throw solver::SetupError("ERROR: Failed to allocate the solver state (" + std::to_string(STATE_COUNT) +
                             " values)");
  }
  std::copy(start, start + states, s.stateCopy.get());
  s.vector.reset(N_VMake_Serial(STATE_COUNT, s.stateCopy.get(), s.context.get()));
  // BDF with Newton iteration: CVodeInit attaches the library's Newton solver.
  s.memory.reset(CVodeCreate(CV_BDF, s.context.get()));

  check(CVodeInit(s.memory.get(), model.rhs == nullptr ? nullptr : watchedRhs, startTime, s.vector.get()),
        "ERROR: Failed to initialise CVode");
  check(CVodeSStolerances(s.memory.get(), relativeTolerance, absoluteTolerance),
        "ERROR: Failed to set tolerances");
  // The limits are best effort: a refused value leaves the library default.
  CVodeSetMaxStep(s.memory.get(), largestStep);
  CVodeSetMinStep(s.memory.get(), smallestStep);
  CVodeSetMaxConvFails(s.memory.get(), maxConvergenceFailures);
  CVodeSetMaxNumSteps(s.memory.get(), maxStepsPerOutput);
  CVodeSetMaxErrTestFails(s.memory.get(), maxErrorTestFailures);
  // Dense direct solver; without a Jacobian function the Jacobian is formed
  // by difference quotients of rhs.
  s.matrix.reset(SUNDenseMatrix(STATE_COUNT, STATE_COUNT, s.context.get()));
  s.linearSolver.reset(SUNLinSol_Dense(s.vector.get(), s.matrix.get(), s.context.get()));
  check(CVodeSetLinearSolver(s.memory.get(), s.linearSolver.get(), s.matrix.get()),
        "ERROR: Failed to attach linear solver module");
  check(CVodeSetUserData(s.memory.get(), &model),
        "ERROR: Failed passing parameters and initial conditions");
}

}  // namespace

std::string solver::solverFlagName(int flag) {
  if (flag == workLimitFlag) {
    return "WORK_LIMIT (more than " + std::to_string(maxEvaluationsPerOutput) + " model evaluations in one step)";
  }
  // The library hands out a copy of its name for the flag, to be freed.
  char* name = CVodeGetReturnFlagName(flag);
  if (name == nullptr) return "an unknown solver failure";
  std::string copy(name);
  std::free(name);
  return copy;
}

int cvode_sim(const double* grid, int count, const double* start, const double* params, CVRhsFn rhs,
              double* out, solver::SolveFailure* firstFailure, const solver::StopCheck* stop) {
  const auto states = static_cast<std::size_t>(STATE_COUNT);
  WatchedModel model{rhs, params, stop};
  Solver s;
  setUp(s, start, model);
  std::copy(start, start + states, out);
  const double* const reached = NV_DATA_S(s.vector.get());
  int failures = 0;
  for (int r = 1; r < count; ++r) {
    sunrealtype time = startTime;
    model.evaluations = 0;
    // CV_NORMAL: integrate past grid[r] and interpolate the state there.
    int flag = CVode(s.memory.get(), grid[r], s.vector.get(), &time, CV_NORMAL);
    if (model.stopped) throw solver::Interrupted();
    if (flag < 0 && model.evaluations > solver::maxEvaluationsPerOutput) flag = solver::workLimitFlag;
    if (flag < 0) {
      if (failures == 0 && firstFailure != nullptr) *firstFailure = solver::SolveFailure{r, flag};
      ++failures;
    }
    // Whatever the solver holds, even after a failure, becomes row r.
    std::copy(reached, reached + states, out + static_cast<std::size_t>(r) * states);
  }
  return failures;
}
