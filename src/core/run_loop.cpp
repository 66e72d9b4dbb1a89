/*
 * Feeds x0 to every checker, then alternates one simulated step with one update for each checker
 * still wanted. The second half of a step record becomes the next step's start, while the checkers
 * and the trajectory read from its beginning. Current verdicts gate both the loop and each update,
 * so a decided checker is fed again only while its robustness is sought.
 */
#include "core/run_loop.h"

#include <algorithm>
#include <cstddef>

#include "solver/solver_contract.h"

namespace {

// A checker still to be fed: undecided, or still learning the robustness
// the caller asked for.
bool wanted(const FormulaChecker& checker, int verdict, const RunControl& control) {
  return verdict == -1 || (control.untilRobustnessKnown && checker.hasRobustness() && !checker.robustnessKnown());
}

bool anyWanted(const std::vector<FormulaChecker>& checkers, const std::vector<int>& verdicts,
               const RunControl& control) {
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    if (wanted(checkers[c], verdicts[c], control)) return true;
  }
  return false;
}

void record(std::vector<double>* trajectory, const double* state, std::size_t n) {
  if (trajectory != nullptr) trajectory->insert(trajectory->end(), state, state + n);
}

}  // namespace

RunOutcome runChecks(std::vector<FormulaChecker>& checkers, const double* x0, int stateCount, int nsteps,
                     const Stepper& step, const RunControl& control) {
  const auto n = static_cast<std::size_t>(stateCount);
  std::vector<double> state(x0, x0 + n);
  std::vector<double> stepRecord(2 * n);

  RunOutcome outcome;
  outcome.verdicts.reserve(checkers.size());
  outcome.decisionSteps.assign(checkers.size(), 0);
  record(control.trajectory, x0, n);
  const int firstLast = control.flagFirstUpdateWithoutSteps && nsteps < 1 ? 1 : 0;
  for (std::size_t c = 0; c < checkers.size(); ++c) {
    outcome.verdicts.push_back(checkers[c].update(x0, firstLast));
    if (outcome.verdicts[c] != -1) outcome.decisionSteps[c] = 1;
  }

  // With nsteps = 3 the bound is 5, so j runs from 1 to at most 4: step 3 carries the final-step
  // flag, step 4 follows it.
  const int stepBound = nsteps + 2;
  int j = 1;
  while (anyWanted(checkers, outcome.verdicts, control) && j < stepBound) {
    if (control.stopRequested != nullptr && (*control.stopRequested)()) throw solver::Interrupted();
    if (!step(state.data(), stepRecord.data())) {
      // Tested before the increment, so only the first failure sets the step.
      if (outcome.failedSteps == 0) outcome.firstFailedStep = j;
      ++outcome.failedSteps;
    }
    ++outcome.stepsSimulated;
    record(control.trajectory, stepRecord.data(), n);
    std::copy(stepRecord.begin() + static_cast<std::ptrdiff_t>(n), stepRecord.end(), state.begin());
    const int last = j == nsteps ? 1 : 0;
    for (std::size_t c = 0; c < checkers.size(); ++c) {
      if (!wanted(checkers[c], outcome.verdicts[c], control)) continue;
      // Taken before the update, so a checker fed on for its robustness keeps its original
      // decision step.
      const bool undecided = outcome.verdicts[c] == -1;
      outcome.verdicts[c] = checkers[c].update(stepRecord.data(), last);
      if (undecided && outcome.verdicts[c] != -1) outcome.decisionSteps[c] = j + 1;
    }
    ++j;
  }
  // Also true when the last verdict falls on step nsteps + 1, because j is raised before the loop
  // tests again.
  outcome.stepBoundReached = j >= stepBound;
  for (const FormulaChecker& checker : checkers) {
    outcome.robustness.push_back(checker.robustness());
    outcome.firstNanSteps.push_back(checker.firstNanStep());
  }
  return outcome;
}
