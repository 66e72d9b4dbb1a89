/*
 * Feeds a trajectory to the formula checkers while it is being simulated, keeping one verdict per
 * checker, where -1 means undecided. A decided checker is not updated again, and the loop ends
 * early once no verdict is open.
 */
#include "trajverdict/run_loop.h"

#include <algorithm>
#include <cstddef>

namespace {

bool anyUndecided(const std::vector<int>& verdicts) {
  return std::find(verdicts.begin(), verdicts.end(), -1) != verdicts.end();
}

}  // namespace

RunOutcome runChecks(std::vector<ModelChecker>& checkers, const double* x0, int stateCount, int nsteps,
                     const Stepper& step) {
  const auto n = static_cast<std::size_t>(stateCount);
  std::vector<double> state(x0, x0 + n);
  std::vector<double> stepRecord(2 * n);

  RunOutcome outcome;
  outcome.verdicts.reserve(checkers.size());
  for (ModelChecker& checker : checkers) outcome.verdicts.push_back(checker.update(x0, 0));

  // With nsteps = 3 the bound is 5, so j runs from 1 to 4: step 3 carries the final flag and step
  // 4 follows only for verdicts still open.
  const int stepBound = nsteps + 2;
  int j = 1;
  while (anyUndecided(outcome.verdicts) && j < stepBound) {
    if (!step(state.data(), stepRecord.data())) ++outcome.failedSteps;
    ++outcome.stepsSimulated;
    std::copy(stepRecord.begin() + static_cast<std::ptrdiff_t>(n), stepRecord.end(), state.begin());
    const int last = j == nsteps ? 1 : 0;
    for (std::size_t c = 0; c < checkers.size(); ++c) {
      if (outcome.verdicts[c] == -1) outcome.verdicts[c] = checkers[c].update(stepRecord.data(), last);
    }
    ++j;
  }
  outcome.stepBoundReached = j >= stepBound;
  return outcome;
}
