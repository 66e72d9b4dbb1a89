/*
 * Feeds traces of values to ModelChecker, one update per step, and compares the verdict for step 1
 * after the updates: -1 while undecided, 0 for false, 1 for true. An update that stays undecided
 * adds a copy of the formula tree for the next step, and a later decision travels back through the
 * copies to the first. The tests look at verdicts, at the chain of copies, or at both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/atomic_node.h"
#include "formula/model_checker.h"
#include "formula/node.h"

namespace {

// `steps` and `verdicts` need the same length, one entry per update. An inner vector must reach
// the largest index in the formula, because update gets a bare pointer and no length: [2,0,1]
// needs two values.
struct TraceCase {
  const char* formula;
  std::vector<std::vector<double>> steps;  // the values of each update
  int lastStep;                            // the update (from 1) with the final-step flag; 0: none
  std::vector<int> verdicts;               // after each update
};

// A failed ASSERT here returns from this helper alone, so the loop over the table goes on with the
// next row.
void expectVerdicts(const TraceCase& c) {
  ModelChecker checker(c.formula);
  ASSERT_TRUE(checker.accepted()) << checker.refusal();
  ASSERT_EQ(c.steps.size(), c.verdicts.size());
  for (std::size_t k = 0; k < c.steps.size(); ++k) {
    SCOPED_TRACE("update " + std::to_string(k + 1));
    // k counts from 0 and lastStep from 1, so a lastStep of 0 matches no update and the trace ends
    // without the flag.
    const int last = static_cast<int>(k) + 1 == c.lastStep ? 1 : 0;
    EXPECT_EQ(checker.update(c.steps[k].data(), last), c.verdicts[k]);
  }
}

// Without a bound, G needs the final-step flag to become true, as in the fourth row. G{2} gives 1
// at its second update with no flag, since step 2 is its bound. X on the final step gives 0 even
// if the present value fits, as there is no next step.
TEST(ModelChecker, GivesTheVerdictAtStepOneAfterEveryUpdate) {
  const TraceCase cases[] = {
      {"F{3}[1,0.5,-1]", {{0.1}, {0.2}, {0.7}}, 0, {-1, -1, 1}},
      {"F{3}[1,0.5,-1]", {{0.1}, {0.2}, {0.3}}, 0, {-1, -1, 0}},
      {"F[1,0.5,-1]", {{0.1}, {0.2}, {0.3}}, 3, {-1, -1, 0}},
      {"G[1,0,1]", {{0}, {1}, {0.5}, {0.5}}, 4, {-1, -1, -1, 1}},
      {"G[1,0,1]", {{0.5}, {2}}, 0, {-1, 0}},
      {"G{2}[1,0,1]", {{0.5}, {0.5}}, 0, {-1, 1}},
      {"G{1}[1,0,1]", {{0.5}}, 0, {1}},
      {"[1,0,1]", {{0.5}}, 0, {1}},
      {"[2,0,1]", {{0.5, 7}}, 0, {0}},
      {"X[1,0.5,-1]", {{0.1}, {0.7}}, 0, {-1, 1}},
      {"X[1,0.5,-1]", {{0.7}, {0.1}}, 0, {-1, 0}},
      {"X[1,0.5,-1]", {{0.7}}, 1, {0}},
      {"XX[1,0.5,-1]", {{0.1}, {0.1}, {0.7}}, 0, {-1, -1, 1}},
      {"G{3}X[1,0.5,-1]", {{0.1}, {0.7}, {0.7}}, 0, {-1, -1, 0}},
      {"I[1,0,1]", {{0.5}, {0.5}, {0.5}, {0.5}}, 3, {-1, -1, -1, -1}},
      {"I{3}[1,0,1]", {{5}, {5}, {0.5}}, 0, {-1, -1, 1}},
      {"I{3}[1,0,1]", {{0.5}, {0.5}, {5}}, 0, {-1, -1, 0}},
      // I caches the undecided G{5} at its bound step for good.
      {"I{2}G{5}[1,0,1]", {{0.5}, {0.5}, {0.5}, {0.5}, {0.5}, {0.5}}, 0, {-1, -1, -1, -1, -1, -1}},
      // The FNode of copy 2 caches the GNode's -1 at its bound: never 0.
      {"F{2}G{5}[1,0,1]", {{0.5}, {0.5}, {0.5}, {0.5}, {0.5}}, 0, {-1, -1, -1, -1, 1}},
      {"F{2}G{5}[1,0,1]", {{0.5}, {0.5}, {0.5}, {5}, {0.5}, {0.5}}, 6, {-1, -1, -1, -1, -1, -1}},
      // A bound below the copy's step is never met again: G{2} of copy 3 runs to the end.
      {"F{4}G{2}[1,0,1]", {{5}, {5}, {0.5}, {0.5}, {0.5}}, 5, {-1, -1, -1, -1, 1}},
      {"([1,0,1])U([2,0,1])", {{0.5, 5}, {0.5, 5}, {0.5, 0.5}}, 0, {-1, -1, 1}},
      {"([1,0,1])U([2,0,1])", {{0.5, 5}, {5, 5}}, 0, {-1, 0}},
      {"([1,0,1])U([2,0,1])", {{0.5, 5}, {0.5, 5}}, 2, {-1, 0}},
      {"([1,0,1])U([2,0,1])", {{5, 0.5}}, 0, {1}},
      {"I{1}(([1,0,1])U([2,0,1]))", {{0.5, 5}}, 0, {0}},
      {"F{2}(([1,0,1])U([2,0,1]))", {{0.5, 5}, {0.5, 5}}, 0, {-1, 0}},
      // An undecided left side spoils a true successor until it is decided.
      {"(G[1,0,1])U([2,0,1])", {{0.5, 5}, {0.5, 0.5}, {0.5, 5}}, 3, {-1, -1, 1}},
      {"(G[1,0,1])U([2,0,1])", {{0.5, 5}, {0.5, 0.5}, {5, 5}}, 0, {-1, -1, 0}},
      // An undecided right side spoils a false successor.
      {"([1,0,1])U(F[2,0,1])", {{0.5, 5}, {5, 5}, {5, 5}}, 3, {-1, -1, 0}},
      {"([1,0,1])U(F{3}[2,0,1])", {{0.5, 5}, {5, 5}, {5, 0.5}}, 0, {-1, -1, 1}},
      // Operators over operators that keep waiting on the same later step.
      {"F(G[1,0,1])", {{0.5}, {5}, {0.5}, {0.5}}, 4, {-1, -1, -1, 1}},
      {"F{3}(G{6}[1,0,1])", {{0.5}, {0.5}, {0.5}, {0.5}, {5}}, 0, {-1, -1, -1, -1, -1}},
      {"(G[1,0,1])U(G[2,0,1])", {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}}, 3, {-1, -1, 1}},
      {"(G[1,0,1])U(G[2,0,1])", {{0.5, 0.5}, {0.5, 0.5}, {0.5, 5}, {5, 5}}, 0, {-1, -1, -1, 0}},
  };
  for (const TraceCase& c : cases) {
    SCOPED_TRACE(c.formula);
    expectVerdicts(c);
  }
}

// A copy's F node and its proposition, for the worked trace.
struct CopyState {
  int step;
  int known;
  int value;
  int proposition;
};

CopyState stateOf(const Node& root) {
  return {root.getStep(), root.getKnown(), root.getValue(), root.getLeft()->getValue()};
}

TEST(ModelChecker, FollowsTheWorkedTraceOfEventuallyWithinThreeSteps) {
  // Both traces share 0.1 and 0.2, which miss the lower limit 0.5, so step 3 alone decides: 0.7
  // makes the formula true and 0.3 makes it false.
  for (const double third : {0.7, 0.3}) {
    SCOPED_TRACE(third);
    ModelChecker checker("F{3}[1,0.5,-1]");
    ASSERT_EQ(checker.copyCount(), 1);
    const auto& proposition = dynamic_cast<const AtomicNode&>(*checker.copyAt(0)->getLeft());
    EXPECT_EQ(checker.copyAt(0)->getBound(), 3);
    EXPECT_EQ(proposition.getIndex(), 1);
    EXPECT_EQ(proposition.getLower(), 0.5);
    EXPECT_EQ(proposition.getUpper(), -1);

    const double steps[] = {0.1, 0.2, third};
    EXPECT_EQ(checker.update(&steps[0], 0), -1);
    // The copy for step 2 exists before the values of step 2 arrive.
    ASSERT_EQ(checker.copyCount(), 2);
    EXPECT_EQ(checker.copyAt(1)->getStep(), 2);
    EXPECT_EQ(checker.copyAt(1)->getLeft()->getStep(), 2);
    EXPECT_EQ(checker.copyAt(0)->getKnown(), 0);

    EXPECT_EQ(checker.update(&steps[1], 0), -1);
    ASSERT_EQ(checker.copyCount(), 3);
    EXPECT_EQ(checker.copyAt(2)->getStep(), 3);
    EXPECT_EQ(checker.copyAt(0)->getKnown(), 0);
    EXPECT_EQ(checker.copyAt(1)->getKnown(), 0);

    const int verdict = third > 0.5 ? 1 : 0;
    // The flag is 0 here: reaching the bound 3 is enough to settle F.
    EXPECT_EQ(checker.update(&steps[2], 0), verdict);
    ASSERT_EQ(checker.copyCount(), 3);
    EXPECT_EQ(checker.copyAt(3), nullptr);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("copy " + std::to_string(k + 1));
      const CopyState state = stateOf(*checker.copyAt(k));
      EXPECT_EQ(state.step, k + 1);
      EXPECT_EQ(state.known, 1);
      EXPECT_EQ(state.value, verdict);
      // The first two propositions stay 0 while their F nodes take the verdict of step 3: with
      // 0.7, copy 1 has value 1 over a proposition of 0.
      EXPECT_EQ(state.proposition, k < 2 ? 0 : verdict);
    }
  }
}

TEST(ModelChecker, KeepsADecidedVerdictAndStopsGrowing) {
  ModelChecker checker("G[1,0,1]");
  const double inRange = 0.5;
  const double outside = 2;
  EXPECT_EQ(checker.update(&inRange, 0), -1);
  EXPECT_EQ(checker.update(&outside, 0), 0);
  // One copy at the start and one added after the undecided first update; the deciding second
  // update adds none.
  EXPECT_EQ(checker.copyCount(), 2);
  for (const double value : {inRange, outside, inRange}) {
    EXPECT_EQ(checker.update(&value, 1), 0);
    EXPECT_EQ(checker.copyCount(), 2);
  }
  // The second copy still holds the result for 2, although the values given after the decision end
  // with 0.5, which is in range.
  EXPECT_EQ(checker.copyAt(1)->getLeft()->getValue(), 0);
}

// A refused checker returns -1 as well, even with the final-step flag, so a caller tells refused
// from undecided by accepted().
TEST(ModelChecker, ReportsARefusedFormulaAndIgnoresItsUpdates) {
  ModelChecker checker("([1,0,1])R([2,0,1])");
  EXPECT_FALSE(checker.accepted());
  EXPECT_EQ(checker.refusal(), "operator R is not supported");
  EXPECT_EQ(checker.maxIndex(), 0);
  const double values[] = {0.5, 0.5};
  EXPECT_EQ(checker.update(values, 0), -1);
  EXPECT_EQ(checker.update(values, 1), -1);
  EXPECT_EQ(checker.copyCount(), 0);
  EXPECT_EQ(checker.copyAt(0), nullptr);
  EXPECT_EQ(checker.formulaText(), "([1,0,1])R([2,0,1])");

  ModelChecker good("(F{4}[7,0,1])~([3,0,1])");
  EXPECT_TRUE(good.accepted());
  EXPECT_TRUE(good.refusal().empty());
  EXPECT_EQ(good.maxIndex(), 7);
}

// A left side that always holds makes U agree with F on its right side.
TEST(ModelChecker, UntilAlwaysHoldingLeftSideAgreesWithEventually) {
  const std::vector<std::vector<double>> traces = {
      {5, 5, 5, 0.5}, {5, 5, 5, 5}, {0.5}, {5, 0.5, 5}, {5, 5, 5, 5, 5, 5},
  };
  for (const char* right : {"[1,0,1]", "G{3}[1,0,1]", "X[1,0,1]", "G[1,0,1]", "!F{2}[1,0,1]"}) {
    for (std::size_t t = 0; t < traces.size(); ++t) {
      // 0 leaves the flag out. For the one-value trace, a flag on update 2 is not reached either.
      for (const int lastStep : {0, 2, static_cast<int>(traces[t].size())}) {
        SCOPED_TRACE(std::string(right) + " trace " + std::to_string(t) + " last " + std::to_string(lastStep));
        // [1,-1e300,-1] holds for the values used here: its lower limit is far below them, and an
        // upper limit of -1 means no upper limit.
        ModelChecker until("([1,-1e300,-1])U(" + std::string(right) + ")");
        ModelChecker eventually("F(" + std::string(right) + ")");
        for (std::size_t k = 0; k < traces[t].size(); ++k) {
          const int last = static_cast<int>(k) + 1 == lastStep ? 1 : 0;
          const int expected = eventually.update(&traces[t][k], last);
          EXPECT_EQ(until.update(&traces[t][k], last), expected);
          if (expected != -1) break;
        }
      }
    }
  }
}

TEST(ModelChecker, ChecksAMillionStepsOfAlways) {
  constexpr int kSteps = 1000000;
  ModelChecker checker("G[1,0,1]");
  const double values[] = {0, 0.25, 0.5, 1};
  int undecided = 0;
  for (int k = 1; k < kSteps; ++k) {
    if (checker.update(&values[k % 4], 0) == -1) ++undecided;
  }
  EXPECT_EQ(undecided, kSteps - 1);
  EXPECT_EQ(checker.update(&values[0], 1), 1);
  // One copy at the start plus one for each of the 999999 undecided updates makes 1000000; the
  // deciding update adds none.
  EXPECT_EQ(checker.copyCount(), kSteps);
}

}  // namespace
