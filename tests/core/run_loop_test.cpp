// The run loop with a stepper that counts: which steps are simulated, from
// which state, with which final-step flag, and when the run stops.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "solver/solver_contract.h"
#include "core/run_loop.h"

namespace {

constexpr int kStates = 2;

// Each step adds 1 to the first state and records the second state as the
// step's number, so a proposition on state 2 (1-based) of a step record
// tells which step it came from; steps listed in `failing` report a failure.
struct CountingStepper {
  int calls = 0;
  std::vector<double> starts;  // state 1 at the start of each step
  std::vector<int> failing;

  bool operator()(const double* from, double* record) {
    ++calls;
    starts.push_back(from[0]);
    record[0] = from[0];
    record[1] = from[1];
    record[2] = from[0] + 1;
    record[3] = calls;
    for (int f : failing) {
      if (f == calls) return false;
    }
    return true;
  }
};

std::vector<FormulaChecker> checkersFor(const std::vector<std::string>& formulas) {
  std::vector<FormulaChecker> checkers;
  for (const std::string& f : formulas) {
    checkers.emplace_back(f, Dialect::specified);
    EXPECT_TRUE(checkers.back().accepted()) << f << ": " << checkers.back().refusal();
  }
  return checkers;
}

TEST(RunLoop, SimulatesWhileUndecidedUpToTheStepBound) {
  struct Case {
    int nsteps;
    std::vector<std::string> formulas;
    std::vector<int> verdicts;
    int simulated;
    bool boundReached;
  };
  const Case cases[] = {
      {3, {"G[1,0,100]"}, {1}, 3, false},               // the final-step flag of step 3 decides
      {3, {"G[1,0,100]", "I{9}[1,0,100]"}, {1, -1}, 4, true},
      {3, {"[1,0,100]", "[1,5,-1]"}, {1, 0}, 0, false},  // decided by the first update
      {3, {"F[1,2,2]"}, {1}, 3, false},                  // update 4 reads the start of step 3: state 1 is 2
      {0, {"G[1,0,100]"}, {-1}, 1, true},                // no update carries the flag
      {-1, {"G[1,0,100]", "[1,5,-1]"}, {-1, 0}, 0, true},
      {-1, {}, {}, 0, true},
      {3, {}, {}, 0, false},
      {10, {"F{4}[1,2,2]"}, {1}, 3, false},              // true at its bound step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nsteps " << c.nsteps << ", " << c.formulas.size() << " formulas");
    std::vector<FormulaChecker> checkers = checkersFor(c.formulas);
    CountingStepper counter;
    const double x0[kStates] = {0, 0};
    const RunOutcome outcome = runChecks(checkers, x0, kStates, c.nsteps, std::ref(counter));
    EXPECT_EQ(outcome.verdicts, c.verdicts);
    EXPECT_EQ(counter.calls, c.simulated);
    EXPECT_EQ(outcome.stepsSimulated, c.simulated);
    EXPECT_EQ(outcome.stepBoundReached, c.boundReached);
    EXPECT_EQ(outcome.failedSteps, 0);
    // Every step starts where the previous one ended.
    for (int s = 0; s < counter.calls; ++s) EXPECT_EQ(counter.starts[static_cast<std::size_t>(s)], s);
  }
}

TEST(RunLoop, FailedStepsAreCountedAndTheRunGoesOn) {
  std::vector<FormulaChecker> checkers = checkersFor({"G[1,0,100]"});
  CountingStepper counter;
  counter.failing = {2, 4};
  const double x0[kStates] = {0, 0};
  const RunOutcome outcome = runChecks(checkers, x0, kStates, 5, std::ref(counter));
  EXPECT_EQ(outcome.verdicts, std::vector<int>{1});
  EXPECT_EQ(outcome.stepsSimulated, 5);
  EXPECT_EQ(outcome.failedSteps, 2);
}

// Update s is simulated step s - 1; a verdict keeps the update that decided it.
TEST(RunLoop, RecordsDecisionStepsFirstFailureAndWhatTheFormulasRead) {
  std::vector<FormulaChecker> checkers = checkersFor({"[1,0,100]", "F[1,2,2]", "I{9}[1,0,100]", "G{4}[1,0,100]"});
  CountingStepper counter;
  counter.failing = {3, 4};
  const double x0[kStates] = {0, 0};
  std::vector<double> trajectory;
  RunControl control;
  control.trajectory = &trajectory;
  const RunOutcome outcome = runChecks(checkers, x0, kStates, 5, std::ref(counter), control);
  EXPECT_EQ(outcome.verdicts, (std::vector<int>{1, 1, -1, 1}));
  EXPECT_EQ(outcome.decisionSteps, (std::vector<int>{1, 4, 0, 4}));
  EXPECT_EQ(outcome.failedSteps, 2);
  EXPECT_EQ(outcome.firstFailedStep, 3);
  // Update 1 reads x0, update s > 1 the start of simulated step s - 1.
  EXPECT_EQ(trajectory, (std::vector<double>{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
}

TEST(RunLoop, AStopRequestEndsTheRunBeforeTheNextStep) {
  std::vector<FormulaChecker> checkers = checkersFor({"G[1,0,-1]"});
  CountingStepper counter;
  const double x0[kStates] = {0, 0};
  const std::function<bool()> stopAfterTwo = [&counter] { return counter.calls == 2; };
  RunControl control;
  control.stopRequested = &stopAfterTwo;
  EXPECT_THROW(runChecks(checkers, x0, kStates, 1000000, std::ref(counter), control), solver::Interrupted);
  EXPECT_EQ(counter.calls, 2);
}

}  // namespace
