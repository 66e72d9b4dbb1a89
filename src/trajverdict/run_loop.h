// The run loop of trajverdict: simulate step by step, feed every undecided
// formula, stop when all are decided or the step bound is reached.
#pragma once

#include <functional>
#include <vector>

#include "formula/model_checker.h"

// Advances the model by one output step: writes the step record, the state
// `from` followed by the state one step later (2 x the state count values).
// Returns false when the step's solve failed; the record then holds what was
// reached, and the run goes on from it.
using Stepper = std::function<bool(const double* from, double* stepRecord)>;

struct RunOutcome {
  std::vector<int> verdicts;      // in checker order
  bool stepBoundReached = false;  // step nsteps + 1 was simulated: the "TF" lines are due
  int stepsSimulated = 0;
  int failedSteps = 0;            // steps whose solve failed
};

// Gives every checker its first update with x0 (stateCount values), then
// simulates with `step` while a verdict is undecided, for at most nsteps + 1
// steps; the update of step nsteps carries the final-step flag.
RunOutcome runChecks(std::vector<ModelChecker>& checkers, const double* x0, int stateCount, int nsteps,
                     const Stepper& step);
