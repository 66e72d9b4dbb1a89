/*
 * Keeps one solver alive across output times, so each advance continues where the last one stopped
 * instead of starting over. A model without events gives its rhs and params straight to the
 * solver; one with events goes through watchedRhs and leaves the advancing to EventRun.
 * ContinuousStepper turns this into step records by remembering the last state it returned.
 */
#include "solver/continuous_sim.h"

#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cstddef>


namespace solver {

ContinuousSim::ContinuousSim(const models::Model& model, const double* start, const double* params,
                             LibraryReports reports, LinearAlgebra algebra)
    : stateCount(model.stateCount), watched{&model, params, nullptr} {
  if (model.events.empty()) {
    // The model only reads its parameters.
    setUpSolver(solver, model, start, const_cast<double*>(params), model.rhs, reports, algebra);
    return;
  }
  setUpSolver(solver, model, start, &watched, watchedRhs, reports, algebra);
  events = std::make_unique<EventRun>(model);
  events->attach(solver);
}

WorkCounts ContinuousSim::work() const {
  WorkCounts counts;
  addWork(solver.memory.get(), counts);
  return counts;
}

int ContinuousSim::advanceTo(double t, double* out) {
  if (events) {
    const int result = events->advance(solver, watched, timeReached, t, t, out);
    // The next advance starts its interval here, so the time moves on even when this one returned
    // a failure.
    timeReached = t;
    return result;
  }
  sunrealtype reachedTime = startTime;
  // CV_NORMAL: integrate past t and interpolate the state there.
  const int result = CVode(solver.memory.get(), t, solver.vector.get(), &reachedTime, CV_NORMAL);
  const double* const reached = NV_DATA_S(solver.vector.get());
  std::copy(reached, reached + stateCount, out);
  return result;
}

ContinuousStepper::ContinuousStepper(const models::Model& model, const double* start, const double* params,
                                     double dt, LibraryReports reports, LinearAlgebra algebra)
    : sim(model, start, params, reports, algebra), stepLength(dt), state(start, start + model.stateCount) {}

int ContinuousStepper::operator()(double* stepRecord) {
  const auto states = static_cast<std::ptrdiff_t>(state.size());
  std::copy(state.begin(), state.end(), stepRecord);
  // Counted before use: the first call integrates to 1 * dt, the third to 3 * dt.
  ++stepsDone;
  // k dt rather than a running sum, so output times do not drift.
  const int result = sim.advanceTo(stepsDone * stepLength, stepRecord + states);
  // Makes this end state the first half of the next record, also after a failed solve.
  std::copy(stepRecord + states, stepRecord + 2 * states, state.begin());
  return result;
}

}  // namespace solver
