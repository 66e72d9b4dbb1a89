/*
 * Advances the model one step at a time and hands each step's record to the formulas still
 * undecided, those with verdict -1. Each step is a fresh two-point simulation from the state the
 * previous one ended in, so progress is carried in state.
 */
#include "ode/run_loop.h"

#include <algorithm>

#include "host/mex_api.h"
#include "ode/cvode_sim.h"
#include "ode/model.h"

namespace {

bool anyUndecided(const std::vector<int>& verdicts) {
  return std::find(verdicts.begin(), verdicts.end(), -1) != verdicts.end();
}

}  // namespace

std::vector<int> runChecks(CheckerCall& call, CVRhsFn rhs) {
  const int n = STATE_COUNT;
  std::vector<double> state(call.x0, call.x0 + n);
  std::vector<double> stepRecord(2 * static_cast<std::size_t>(n));
  const double grid[2] = {0.0, call.dt};

  std::vector<int> verdicts;
  verdicts.reserve(call.checkers.size());
  for (auto& checker : call.checkers) verdicts.push_back(checker->update(call.x0, 0));

  // With nsteps = 3 the bound is 5: steps 1 to 4 may run, and step 3 is the one passed with last =
  // 1.
  const int stepBound = call.nsteps + 2;
  int j = 1;
  while (anyUndecided(verdicts) && j < stepBound) {
    cvode_sim(grid, 2, state.data(), call.params, rhs, stepRecord.data());
    std::copy(stepRecord.begin() + n, stepRecord.end(), state.begin());
    const int last = j == call.nsteps ? 1 : 0;
    for (std::size_t c = 0; c < verdicts.size(); ++c) {
      if (verdicts[c] == -1) verdicts[c] = call.checkers[c]->update(stepRecord.data(), last);
    }
    ++j;
  }

  if (j >= stepBound) {
    for (std::size_t c = 0; c < verdicts.size(); ++c) mexPrintf("TF %d: %d\n", static_cast<int>(c), verdicts[c]);
  }
  return verdicts;
}
