#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/sound/sound_checker.h"

namespace {

struct Case {
  std::string formula;
  std::vector<double> trace;  // element 1 at steps 1, 2, ...; the last carries the final-step flag
  std::vector<int> verdicts;  // after each update
};

void expectVerdicts(const Case& c) {
  SoundChecker checker(c.formula);
  ASSERT_TRUE(checker.accepted()) << checker.refusal();
  for (std::size_t k = 0; k < c.trace.size(); ++k) {
    const int last = k + 1 == c.trace.size() ? 1 : 0;
    EXPECT_EQ(checker.update(&c.trace[k], last), c.verdicts[k]) << "update " << k + 1;
  }
}

TEST(SoundChecker, DecidesAsSoonAsNoContinuationCanChangeTheVerdict) {
  const Case cases[] = {
      {"F{3}[1,0.5,-1]", {0.1, 0.2, 0.7, 0}, {-1, -1, 1, 1}},
      {"F{3}[1,0.5,-1]", {0.1, 0.2, 0.3, 0}, {-1, -1, 0, 0}},
      // The final step ends every search, also the unbounded ones.
      {"F[1,0.5,-1]", {0.1, 0.2, 0.3}, {-1, -1, 0}},
      {"G[1,0,1]", {0.5, 0.5, 0.5}, {-1, -1, 1}},
      {"G[1,0,1]", {0.5, 2, 0.5}, {-1, 0, 0}},
      // A window: only steps 3 to 4 count.
      {"F{3,4}[1,0.5,-1]", {0.9, 0.9, 0.1, 0.1, 0.9}, {-1, -1, -1, 0, 0}},
      {"G{3,4}[1,0.5,-1]", {0.1, 0.1, 0.9, 0.9, 0.1}, {-1, -1, -1, 1, 1}},
      // A run shorter than the window's start: F false, G true.
      {"F{5,9}[1,0,1]", {0.5, 0.5}, {-1, 0}},
      {"G{5,9}[1,0,1]", {2, 2}, {-1, 1}},
      // An undecided operand keeps F undecided: the inner G needs step 5.
      {"F{2}(G{5}[1,0,1])", {0.5, 0.5, 0.5, 0.5, 0.5}, {-1, -1, -1, -1, 1}},
      {"F{2}(G{5}[1,0,1])", {0.5, 0.5, 0.5, 2, 0.5}, {-1, -1, -1, 0, 0}},
      // Widening the window cannot turn true into false.
      {"F{2}(F{4}[1,0.5,-1])", {0, 0, 0, 0.9, 0}, {-1, -1, -1, 1, 1}},
      {"F{3}(F{4}[1,0.5,-1])", {0, 0, 0, 0.9, 0}, {-1, -1, -1, 1, 1}},
      // I waits for its step, and is false when the run ends before it.
      {"I{3}(G{4}[1,0,2])", {1, 1, 1, 1, 1}, {-1, -1, -1, 1, 1}},
      {"I{9}[1,0,2]", {1, 1}, {-1, 0}},
      // X has no next step at the final one.
      {"X[1,0.5,-1]", {0, 0.9}, {-1, 1}},
      {"X[1,0.5,-1]", {0.9}, {0}},
      {"G(X[1,0,1])", {0.5, 0.5}, {-1, 0}},
      // Until: the right side at some step of its window, the left up to it.
      {"([1,0,1])U([1,0.8,-1])", {0.5, 0.5, 0.9}, {-1, -1, 1}},
      {"([1,0,1])U([1,0.8,-1])", {0.5, -0.5, 0.9}, {-1, 0, 0}},
      {"([1,0,1])U{3,5}([1,0.8,-1])", {0.9, 0.5, 0.9}, {-1, -1, 1}},
      {"([1,0,1])U{3}([1,0.8,-1])", {0.5, 0.5, 0.5, 0.9}, {-1, -1, 0, 0}},
      // Kleene connectives decide on a decided side.
      {"(F[1,0.5,-1])|([1,0,0.2])", {0.1}, {1}},
      {"(G[1,0,1])&([1,0.8,-1])", {0.5, 0.9}, {0, 0}},
      {"(F[1,0.5,-1])~(G[1,0,1])", {0.1, 0.2, 0.3}, {-1, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    expectVerdicts(c);
  }
}

TEST(SoundChecker, KeepsADecidedVerdictAndIgnoresFurtherSteps) {
  SoundChecker checker("F{2}[1,0.5,-1]");
  const double high = 0.9;
  const double low = 0.1;
  EXPECT_EQ(checker.update(&high, 0), 1);
  EXPECT_EQ(checker.update(&low, 1), 1);
  EXPECT_EQ(checker.stepCount(), 1);
}

TEST(SoundChecker, ARefusedFormulaStaysUndecided) {
  SoundChecker checker("[1,0,1]&[2,0,1]");
  EXPECT_FALSE(checker.accepted());
  EXPECT_NE(checker.refusal(), "");
  EXPECT_EQ(checker.maxIndex(), 0);
  const double value = 0.5;
  EXPECT_EQ(checker.update(&value, 1), -1);
  EXPECT_EQ(checker.stepCount(), 0);
}

// A long run settles its steps in bulk, once each: a G over 10^5 steps that
// fails on the last one decides all of them in one update.
TEST(SoundChecker, SettlesALongRunAtItsEnd) {
  SoundChecker checker("(G[1,0,1])|(F{100000}[1,5,-1])");
  const double inRange = 0.5;
  const double high = 7;
  for (int step = 1; step < 100000; ++step) ASSERT_EQ(checker.update(&inRange, 0), -1);
  EXPECT_EQ(checker.update(&high, 0), 1);
}

}  // namespace
