/*
 * Runs the integrator to one output time under a budget of model evaluations. The integrator calls
 * back into watchedRhs, which counts before it calls the model, and a refused count goes back as
 * -1. The reason survives in the shared WatchedModel, where solveToOutput reads it once CVode
 * returns.
 */
#include "solver/watched_model.h"

#include <nvector/nvector_serial.h>

#include <algorithm>


namespace solver {
namespace {

// Evaluations between two stop checks: a few milliseconds of work at most.
constexpr long evaluationsPerStopCheck = 256;

}  // namespace

bool countEvaluation(WatchedModel& watched) {
  ++watched.evaluations;
  // Evaluation 200000 still runs and 200001 is refused, which leaves the count above the limit for
  // solveToOutput to recognise.
  if (watched.evaluations > maxEvaluationsPerOutput) return false;
  if (watched.stop != nullptr && watched.evaluations % evaluationsPerStopCheck == 0 && (*watched.stop)()) {
    watched.stopped = true;
    return false;
  }
  return true;
}

int watchedRhs(sunrealtype t, N_Vector y, N_Vector ydot, void* userData) {
  auto* watched = static_cast<WatchedModel*>(userData);
  if (!countEvaluation(*watched)) return -1;
  return watched->model->rhs(watched->timeOffset + t, y, ydot, const_cast<double*>(watched->params));
}

int solveToOutput(Solver& s, WatchedModel& model, double time, double* out) {
  sunrealtype reachedTime = startTime;
  model.evaluations = 0;
  model.stopped = false;
  int flag = CVode(s.memory.get(), time, s.vector.get(), &reachedTime, CV_NORMAL);
  // Thrown before the copy below, so an interrupted solve leaves out untouched.
  if (model.stopped) throw Interrupted();
  if (flag < 0 && model.evaluations > maxEvaluationsPerOutput) flag = workLimitFlag;
  const double* const reached = NV_DATA_S(s.vector.get());
  std::copy(reached, reached + model.model->stateCount, out);
  return flag;
}

}  // namespace solver
