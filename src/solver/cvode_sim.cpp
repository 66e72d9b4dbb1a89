#include "solver/cvode_sim.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "models/model.h"
#include "solver/solver_setup.h"

namespace {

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
  // A refused set-up throws SetupError; the Solver frees what it holds first.
  solver::Solver s;
  solver::setUpSolver(s, start, &model, rhs == nullptr ? nullptr : watchedRhs);
  std::copy(start, start + states, out);
  const double* const reached = NV_DATA_S(s.vector.get());
  int failures = 0;
  for (int r = 1; r < count; ++r) {
    sunrealtype time = solver::startTime;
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
