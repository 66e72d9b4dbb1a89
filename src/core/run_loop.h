// The run loop of trajverdict: simulate step by step, feed every undecided
// formula, stop when all are decided or the step bound is reached.
#pragma once

#include <functional>
#include <vector>

#include "formula/dialects/formula_checker.h"

// Advances the model by one output step: writes the step record, the state
// `from` followed by the state one step later (2 x the state count values).
// Returns false when the step's solve failed; the record then holds what was
// reached, and the run goes on from it.
using Stepper = std::function<bool(const double* from, double* stepRecord)>;

// What a caller may ask of a run beyond its verdicts.
struct RunControl {
  // Asked before every step; true ends the run by throwing solver::Interrupted.
  const std::function<bool()>* stopRequested = nullptr;
  // When given, receives the states the formulas read, stateCount values per
  // update in update order: x0 for update 1, then the first half of each
  // step record.
  std::vector<double>* trajectory = nullptr;
  // When nsteps < 1 no simulated step carries the final-step flag; with this
  // set the first update (x0) carries it instead.
  bool flagFirstUpdateWithoutSteps = false;
  // Go on feeding a checker with a degree of satisfaction until it knows
  // it (its horizon or the final step), after its verdict is decided.
  bool untilRobustnessKnown = false;
};

struct RunOutcome {
  std::vector<int> verdicts;       // in checker order
  std::vector<int> decisionSteps;  // update (1-based) that decided each verdict; 0 while undecided
  bool stepBoundReached = false;   // step nsteps + 1 was simulated: the "TF" lines are due
  int stepsSimulated = 0;
  int failedSteps = 0;             // steps whose solve failed
  int firstFailedStep = 0;         // simulated step (1-based) of the first failure; 0 for none
  std::vector<double> robustness;  // per checker at the end; NaN where unknown or none
  std::vector<int> firstNanSteps;  // per checker: the update at which it first read NaN; 0 for none
};

// Gives every checker its first update with x0 (stateCount values), then
// simulates with `step` while a verdict is undecided, for at most nsteps + 1
// steps; the update of step nsteps carries the final-step flag. Simulated
// step j is update j + 1.
RunOutcome runChecks(std::vector<FormulaChecker>& checkers, const double* x0, int stateCount, int nsteps,
                     const Stepper& step, const RunControl& control = {});
