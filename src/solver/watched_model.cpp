#include "solver/watched_model.h"

#include <nvector/nvector_serial.h>

#include <algorithm>

#include "models/model.h"

namespace solver {
namespace {

// Evaluations between two stop checks: a few milliseconds of work at most.
constexpr long evaluationsPerStopCheck = 256;

}  // namespace

int watchedRhs(sunrealtype t, N_Vector y, N_Vector ydot, void* userData) {
  auto* model = static_cast<WatchedModel*>(userData);
  ++model->evaluations;
  if (model->evaluations > maxEvaluationsPerOutput) return -1;
  if (model->stop != nullptr && model->evaluations % evaluationsPerStopCheck == 0 && (*model->stop)()) {
    model->stopped = true;
    return -1;
  }
  return model->rhs(t, y, ydot, const_cast<double*>(model->params));
}

int solveToOutput(Solver& s, WatchedModel& model, double time, double* out) {
  sunrealtype reachedTime = startTime;
  model.evaluations = 0;
  model.stopped = false;
  int flag = CVode(s.memory.get(), time, s.vector.get(), &reachedTime, CV_NORMAL);
  if (model.stopped) throw Interrupted();
  if (flag < 0 && model.evaluations > maxEvaluationsPerOutput) flag = workLimitFlag;
  const double* const reached = NV_DATA_S(s.vector.get());
  std::copy(reached, reached + STATE_COUNT, out);
  return flag;
}

}  // namespace solver
