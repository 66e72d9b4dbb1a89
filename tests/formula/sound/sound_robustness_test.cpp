#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "formula/sound/sound_checker.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Case {
  const char* formula;
  std::vector<double> trace;  // value 1 at steps 1, 2, ...; the last carries the final-step flag
  double robustness;
  int verdict;
};

TEST(SoundRobustness, FollowsTheDefinitionsOverAbsoluteWindows) {
  const Case cases[] = {
      {"[1,0,1]", {0.25}, 0.25, 1},
      {"[1,0,1]", {1.5}, -0.5, 0},
      {"[1,0.5,inf]", {2}, 1.5, 1},
      {"[1,0.5,-1]", {0.5}, 0, 1},       // at a limit: 0, and it holds
      {"!([1,0.5,-1])", {0.5}, 0, 0},    // the negation does not
      {"([1,0,1])&([1,0.5,inf])", {0.75}, 0.25, 1},
      {"([1,0,1])|([1,2,inf])", {1.5}, -0.5, 0},
      {"([1,0,1])~([1,2,inf])", {0.5}, -0.5, 0},
      {"X[1,0,1]", {5, 0.25}, 0.25, 1},
      {"X[1,0,1]", {0.5}, -kInf, 0},     // no next step
      {"I{2}[1,0,1]", {5, 0.25, 7}, 0.25, 1},
      {"I{4}[1,0,1]", {0.5, 0.5}, -kInf, 0},
      {"F{3}[1,1,inf]", {0, 0.5, 2, 9}, 1, 1},
      {"G{2,3}[1,0,inf]", {-5, 1, 2, -9}, 1, 1},
      {"G{2,3}[1,0,inf]", {5, -1, 2}, -1, 0},
      {"([1,0,inf])U{1,3}([1,2,inf])", {1, 1, 3}, 1, 1},
      {"([1,0,inf])U{1,3}([1,2,inf])", {1, -0.5, 3}, -0.5, 0},
      // The windows are absolute: from step 6 on the inner window is empty.
      {"G{1,50}(F{1,5}[1,0,inf])", {1, 1, 1, 1, 1, 1}, -kInf, 0},
      {"G{1,50}(F{1,5}[1,0,inf])", {1, 1, 1, 1, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    SoundChecker checker(c.formula);
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    checker.keepRobustness();
    int verdict = -1;
    for (std::size_t k = 0; k < c.trace.size(); ++k) {
      verdict = checker.update(&c.trace[k], k + 1 == c.trace.size() ? 1 : 0);
    }
    EXPECT_TRUE(checker.robustnessKnown());
    EXPECT_EQ(checker.robustness(), c.robustness);
    EXPECT_EQ(verdict, c.verdict);
  }
}

struct HorizonCase {
  const char* formula;
  int horizon;  // -1: the whole trace
};

// A NaN value may stand for any value: a verdict or a robustness that
// depends on it stays unknown (-1, NaN) at the final step too, and one that
// does not is as without it. The checker names the first step it read one.
TEST(SoundRobustness, NothingRestsOnANanValue) {
  struct NanCase {
    const char* formula;
    std::vector<double> trace;
    double robustness;  // NaN: unknown
    int verdict;
    int firstNanStep;
  };
  const NanCase cases[] = {
      {"[1,0,1]", {kNaN}, kNaN, -1, 1},
      {"!([1,0,1])", {kNaN}, kNaN, -1, 1},
      {"G{10}(!([1,5,-1]))", {1, 2, kNaN, 3}, kNaN, -1, 3},
      {"F{2}[1,0,1]", {kNaN, kNaN}, kNaN, -1, 1},
      {"G{2,3}[1,0,inf]", {kNaN, 1, 2}, 1, 1, 1},        // step 1 lies outside the window
      {"I{2}[1,0,1]", {kNaN, 0.5}, 0.5, 1, 1},
      {"F{3}[1,1,inf]", {2, kNaN, 0}, kNaN, 1, 0},      // decided at step 1; the NaN is read for the robustness only
      {"G{3}[1,0,1]", {0.5, kNaN, 5}, kNaN, 0, 2},      // fails at step 3 whatever step 2 held
      {"([1,0,1])|(!([1,0,1]))", {kNaN}, kNaN, -1, 1},  // each proposition on its own
      {"([1,2,inf])~([1,0,1])", {kNaN}, kNaN, -1, 1},
      {"G{3}[1,0,1]", {0.5, 0.25, 0.75}, 0.25, 1, 0},
  };
  for (const NanCase& c : cases) {
    SCOPED_TRACE(c.formula);
    SoundChecker plain(c.formula);
    SoundChecker kept(c.formula);
    kept.keepRobustness();
    int verdict = -1;
    for (std::size_t k = 0; k < c.trace.size(); ++k) {
      const int last = k + 1 == c.trace.size() ? 1 : 0;
      verdict = plain.update(&c.trace[k], last);
      EXPECT_EQ(kept.update(&c.trace[k], last), verdict);
    }
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(plain.firstNanStep(), c.firstNanStep);
    // Updates after the final step change nothing.
    const double late = 0.5;
    EXPECT_EQ(plain.update(&late, 1), c.verdict);
    ASSERT_TRUE(kept.robustnessKnown());
    if (std::isnan(c.robustness)) {
      EXPECT_TRUE(std::isnan(kept.robustness())) << kept.robustness();
    } else {
      EXPECT_EQ(kept.robustness(), c.robustness);
    }
  }
}

TEST(SoundRobustness, KnowsItsHorizonAndStopsThere) {
  const HorizonCase cases[] = {
      {"[1,0,1]", 1},
      {"X(X[1,0,1])", 3},
      {"F{4}[1,0,1]", 4},
      {"G{2,7}(X[1,0,1])", 8},
      {"I{9}(F{3}[1,0,1])", 9},
      {"G{1,50}(F{1,5}[1,0,inf])", 50},  // F's window is empty from step 6 on
      {"([1,0,1])U{3,5}([1,0,2])", 5},
      {"F[1,0,1]", -1},
      {"G{5}(F[1,0,1])", -1},
  };
  for (const HorizonCase& c : cases) {
    SCOPED_TRACE(c.formula);
    SoundChecker checker(c.formula);
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    EXPECT_EQ(checker.horizonStep(), c.horizon < 0 ? sound::kNoEnd : c.horizon);
  }
  // Without the final-step flag, the robustness is known at the horizon.
  SoundChecker checker("G{2,3}[1,0,inf]");
  checker.keepRobustness();
  const double values[] = {-1, 4, 3, -7};
  EXPECT_EQ(checker.update(&values[0], 0), -1);
  EXPECT_EQ(checker.update(&values[1], 0), -1);
  EXPECT_FALSE(checker.robustnessKnown());
  EXPECT_EQ(checker.update(&values[2], 0), 1);
  EXPECT_TRUE(checker.robustnessKnown());
  EXPECT_EQ(checker.robustness(), 3);
  EXPECT_EQ(checker.update(&values[3], 1), 1);
  EXPECT_EQ(checker.robustness(), 3);
}

TEST(SoundRobustness, IsNotKeptUnlessAskedForBeforeTheFirstUpdate) {
  SoundChecker checker("F{3}[1,1,inf]");
  const double value = 2;
  checker.update(&value, 0);
  checker.keepRobustness();  // too late: the first step was not kept
  checker.update(&value, 1);
  EXPECT_FALSE(checker.robustnessKnown());
  EXPECT_TRUE(std::isnan(checker.robustness()));
}

}  // namespace
