#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "formula/state_names.h"
#include "formula/stl/stl_checker.h"
#include "formula/stl/stl_parser.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Feeds samples (one state each) as the run loop does: the first update
// the initial state, every later one a step record (start, end).
class Feeder {
 public:
  // `before`: the state of the sample read last, when the checker has read some.
  explicit Feeder(StlChecker& fed, std::vector<double> before = {}) : checker(fed), previous(std::move(before)) {}

  // The verdict after each update; the last sample carries the final-step
  // flag when `flagLast`.
  std::vector<int> feed(const std::vector<std::vector<double>>& samples, bool flagLast) {
    std::vector<int> verdicts;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      std::vector<double> values = previous;
      values.insert(values.end(), samples[k].begin(), samples[k].end());
      previous = samples[k];
      const int last = flagLast && k + 1 == samples.size() ? 1 : 0;
      verdicts.push_back(checker.update(values.data(), last));
    }
    return verdicts;
  }

 private:
  StlChecker& checker;
  std::vector<double> previous;  // empty before the first update
};

std::vector<int> feed(StlChecker& checker, const std::vector<std::vector<double>>& samples, bool flagLast) {
  return Feeder(checker).feed(samples, flagLast);
}

std::vector<std::vector<double>> oneState(const std::vector<double>& values) {
  std::vector<std::vector<double>> samples;
  for (double value : values) samples.push_back({value});
  return samples;
}

struct Case {
  const char* formula;
  std::vector<double> signal;  // state 1 at samples 0, 1, ...
  std::vector<int> verdicts;   // after each update; the last carries the final-step flag
  double robustness;           // once known; NaN: never known
  double lower, upper;         // bounds after the last update
};

TEST(StlChecker, FollowsTheSemanticsTable) {
  const Case cases[] = {
      // Equality: the verdict follows the comparison, the robustness is 0 for both.
      {"x[1] >= 1", {1}, {1}, 0, 0, 0},
      {"x[1] > 1", {1}, {0}, 0, 0, 0},
      {"x[1] <= 1", {1}, {1}, 0, 0, 0},
      {"x[1] < 1", {1}, {0}, 0, 0, 0},
      {"not x[1] > 1", {1}, {1}, 0, 0, 0},
      {"not x[1] >= 1", {1}, {0}, 0, 0, 0},
      {"x[1] > 1 or x[1] >= 1", {1}, {1}, 0, 0, 0},
      {"x[1] >= 1 and x[1] > 1", {1}, {0}, 0, 0, 0},
      {"x[1] > 1 implies x[1] < 0", {1}, {1}, 0, 0, 0},
      {"x[1] * 2 - 1 >= abs(x[1] - 4) / 3", {2.5}, {1}, 3.5, 3.5, 3.5},
      // always/eventually: decided as soon as the seen part settles it, the
      // robustness once the window is read.
      {"always[0,2](x[1] > 0)", {1, 2, 3, -1}, {-1, -1, 1, 1}, 1, 1, 1},
      {"always[0,2](x[1] > 0)", {1, -2, 3, 5}, {-1, 0, 0, 0}, -2, -2, -2},
      {"always[1,2](x[1] > 0)", {-5, 2, 3}, {-1, -1, 1}, 2, 2, 2},
      {"eventually[0,3](x[1] > 2)", {1, 3, 2}, {-1, 1, 1}, 1, 1, 1},
      {"eventually[0,3](x[1] > 2)", {1, 3, 2, 0}, {-1, 1, 1, 1}, 1, 1, 1},
      {"eventually[2,3](x[1] > 2)", {9, 9, 1, 0}, {-1, -1, -1, 0}, -1, -1, -1},
      // Windows past the last sample are cut there.
      {"always[0,10](x[1] > 0)", {1, 2}, {-1, 1}, 1, 1, 1},
      {"eventually[0,10](x[1] > 5)", {1, 2}, {-1, 0}, -3, -3, -3},
      {"eventually[5,10](x[1] > 5)", {9, 9}, {-1, 0}, -kInf, -kInf, -kInf},
      {"always[5,10](x[1] > 5)", {1, 1}, {-1, 1}, kInf, kInf, kInf},
      {"always(x[1] > 0)", {3, 2, 4}, {-1, -1, 1}, 2, 2, 2},
      {"always[1,inf](x[1] > 0)", {-3, 2, 4}, {-1, -1, 1}, 2, 2, 2},
      // Nested windows are relative to the sample the inner formula is read at.
      {"always[0,2](eventually[0,1](x[1] > 0))", {-1, 1, -1, -1, 1}, {-1, -1, -1, 0, 0}, -1, -1, -1},
      {"always[0,2](eventually[0,1](x[1] > 0))", {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 1}, 1, 1, 1},
      {"eventually[0,3](always[0,1](x[1] > 0))", {1, -1, 1, 1, -1}, {-1, -1, -1, 1, 1}, 1, 1, 1},
      // until: g somewhere in the window, f at every sample before it.
      {"x[1] > 0 until[1,3] x[1] > 5", {1, 2, 6}, {-1, -1, 1}, 1, 1, 1},
      {"x[1] > 0 until[1,3] x[1] > 5", {1, -2, 6, 0}, {-1, 0, 0, 0}, -2, -2, -2},
      {"x[1] > 0 until[0,3] x[1] > 5", {6, -2}, {1, 1}, 1, 1, 1},
      {"x[1] > 0 until[2,3] x[1] > 5", {1, 1}, {-1, 0}, -kInf, -kInf, -kInf},
      {"x[1] > 0 until x[1] > 5", {1, 2, 3, 7}, {-1, -1, -1, 1}, 1, 1, 1},
      // once/historically/since: windows back from the time read at, cut at the start.
      {"once[0,2](x[1] > 2)", {3}, {1}, 1, 1, 1},
      {"once[1,2](x[1] > 2)", {3}, {0}, -kInf, -kInf, -kInf},
      {"historically[1,2](x[1] > 2)", {-3}, {1}, kInf, kInf, kInf},
      {"always[0,3](once[0,2](x[1] > 2))", {3, 0, 0, 0}, {-1, -1, -1, 0}, -2, -2, -2},
      {"always[0,3](historically[1,1](x[1] > 0))", {1, 2, 3, -9}, {-1, -1, -1, 1}, 1, 1, 1},
      {"always[0,2]((x[1] > 0) since[0,1] (x[1] > 5))", {6, 1, -1}, {-1, -1, 0}, -4, -4, -4},
      {"always[0,2]((x[1] > 0) since (x[1] > 5))", {6, 1, -1}, {-1, -1, 0}, -1, -1, -1},
      {"x[1] > 0 since[1,2] x[1] > 5", {9}, {0}, -kInf, -kInf, -kInf},
      // NaN: unknown where it matters, ignored where it cannot.
      {"always[0,2](x[1] > 0)", {1, kNaN, 2}, {-1, -1, -1}, kNaN, -kInf, 1},
      {"always[0,2](x[1] > 0)", {-1, kNaN, 2}, {0, 0, 0}, kNaN, -kInf, -1},
      {"eventually[0,2](x[1] > 0)", {1, kNaN, 2}, {1, 1, 1}, kNaN, 2, kInf},
      {"eventually[0,2](x[1] > 0) or x[1] < 5", {kNaN, 1}, {-1, 1}, kNaN, 1, kInf},
      {"not always[0,1](x[1] > 0)", {kNaN, 2}, {-1, -1}, kNaN, -2, kInf},
      {"always[1,2](x[1] > 0)", {kNaN, 1, 2}, {-1, -1, 1}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    StlChecker checker(c.formula, nullptr, 1, 1.0);
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    EXPECT_EQ(feed(checker, oneState(c.signal), true), c.verdicts);
    EXPECT_TRUE(checker.done());
    if (std::isnan(c.robustness)) {
      EXPECT_TRUE(std::isnan(checker.robustness())) << checker.robustness();
    } else {
      EXPECT_EQ(checker.robustness(), c.robustness);
    }
    EXPECT_EQ(checker.lowerBound(), c.lower);
    EXPECT_EQ(checker.upperBound(), c.upper);
  }
}

struct OpenCase {
  const char* formula;
  std::vector<double> signal;  // no final-step flag
  int verdict;
  double lower, upper;
  bool done;
};

TEST(StlChecker, BoundsEncloseEveryContinuationBeforeTheEnd) {
  const OpenCase cases[] = {
      {"eventually[0,100](x[1] > 2)", {3}, 1, 1, kInf, false},
      {"eventually[0,100](x[1] > 2)", {1, 0}, -1, -1, kInf, false},
      {"always[0,100](x[1] > 2)", {5, 4}, -1, -kInf, 2, false},
      {"always[0,100](x[1] > 2)", {5, 1}, 0, -kInf, -1, false},
      {"not eventually[0,100](x[1] > 2)", {1, 4}, 0, -kInf, -2, false},
      {"always[0,3](x[1] > 0) and x[1] < 2", {1, 5}, -1, -kInf, 1, false},
      // An operand's open value bounds its operator's at once.
      {"always[0,5](not eventually[0,3](x[1] > 2))", {3}, 0, -kInf, -1, false},
      {"eventually[0,5](x[1] < 0 or always[0,3](x[1] > 2))", {1}, -1, -1, kInf, false},
      {"eventually[0,5](x[1] < 0 or always[0,3](x[1] > 2))", {-1}, 1, 1, kInf, false},
      // f caps what any later g can pass on.
      {"x[1] > 0 until[0,10] x[1] > 5", {1, 6}, 1, 1, 1, false},
      {"x[1] > 0 until[0,10] x[1] > 5", {1, 2}, -1, -3, 1, false},
      {"x[1] > 0 until[0,10] x[1] > 5", {1, -2}, 0, -4, -2, false},
      {"always[0,2](x[1] > 0)", {1, 2, 3}, 1, 1, 1, true},  // the horizon read: done without the flag
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.formula);
    StlChecker checker(c.formula, nullptr, 1, 1.0);
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    EXPECT_EQ(feed(checker, oneState(c.signal), false).back(), c.verdict);
    EXPECT_EQ(checker.lowerBound(), c.lower);
    EXPECT_EQ(checker.upperBound(), c.upper);
    EXPECT_EQ(checker.done(), c.done);
  }
}

TEST(StlChecker, ReadsTheEndOfEachStepRecordOnceAndStopsAtTheHorizon) {
  // Two states; each step record is (start, end). Sample k is the end of
  // update k+1's record, and a start that disagrees with it is never read.
  StlChecker checker("always[0,0.2](x[2] > x[1])", nullptr, 2, 0.1);
  ASSERT_TRUE(checker.accepted());
  EXPECT_EQ(checker.horizon(), 2);
  const double initial[] = {0, 1};
  const double step1[] = {-100, -100, 0, 2};
  const double step2[] = {-100, -100, 1, 1.5};
  const double step3[] = {9, -9, 9, -9};
  EXPECT_EQ(checker.update(initial, 0), -1);
  EXPECT_EQ(checker.update(step1, 0), -1);
  EXPECT_EQ(checker.update(step2, 0), 1);
  EXPECT_TRUE(checker.done());
  EXPECT_EQ(checker.robustness(), 0.5);
  EXPECT_EQ(checker.update(step3, 1), 1);  // beyond the horizon: nothing changes
  EXPECT_EQ(checker.robustness(), 0.5);
  EXPECT_EQ(checker.sampleCount(), 3);
}

TEST(StlChecker, NamesTheFirstNanSampleAndCopiesIndependently) {
  const stl::CompiledFormula formula = stl::compileStl("always[0,3](x[1] > 0)", nullptr, 1, 1);
  StlChecker first(formula);
  Feeder firstFeeder(first);
  firstFeeder.feed(oneState({1, 2}), false);
  StlChecker second = first;  // a copy goes on alone
  Feeder secondFeeder(second, {2});
  firstFeeder.feed(oneState({2, kNaN, 3}), false);
  secondFeeder.feed(oneState({2, 4, 3}), false);
  EXPECT_EQ(first.firstNanSample(), 3);
  EXPECT_EQ(first.verdict(), -1);
  EXPECT_EQ(second.firstNanSample(), -1);
  EXPECT_EQ(second.verdict(), 1);
  EXPECT_EQ(second.robustness(), 1);
}

// A formula that reads no state: once decided it still reads its samples
// in blocks (of no values), through more than one block.
TEST(StlChecker, AFormulaThatReadsNoStateGoesOnToItsEnd) {
  struct NoState {
    const char* formula;
    int verdict;
    double robustness;
  };
  const NoState cases[] = {
      {"always(eventually[0,4]+-+4> -2)", 0, -2},  // found by the fuzzer
      {"always(eventually[0,4](4 > -2))", 1, 6},
  };
  for (const NoState& c : cases) {
    SCOPED_TRACE(c.formula);
    StlChecker checker(c.formula, nullptr, 1, 1);
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    const std::vector<int> verdicts = feed(checker, oneState(std::vector<double>(600, 1.0)), true);
    EXPECT_EQ(verdicts.back(), c.verdict);
    EXPECT_TRUE(checker.done());
    EXPECT_EQ(checker.robustness(), c.robustness);
    EXPECT_EQ(checker.sampleCount(), 600);
  }
}

TEST(StlChecker, RefusedFormulaAnswersUndecidedAndReadsNothing) {
  StlChecker checker("always[0,1](x[2] > 0)", nullptr, 1, 1);
  EXPECT_FALSE(checker.accepted());
  EXPECT_EQ(checker.refusal(), "at position 15: state index 2: the model's states are 1 to 1");
  EXPECT_EQ(checker.maxIndex(), 0);
  const double values[] = {1};
  EXPECT_EQ(checker.update(values, 1), -1);
  EXPECT_EQ(checker.sampleCount(), 0);
  EXPECT_TRUE(std::isnan(checker.robustness()));
}

// Two observables of a one-state model: 2 x + p1, and p2 + t.
void observeTwo(double t, const double* x, const double* params, double* out) {
  out[0] = 2 * x[0] + params[0];
  out[1] = params[1] + t;
}

TEST(StlChecker, PredicatesNameObservables) {
  StateNames states;
  states.add("A", 1);
  StateNames observables;
  observables.add("twiceA", 1);
  observables.add("clock", 2);
  observables.add("A", 2);  // a state's name reads the state
  const double params[] = {1, 10};
  struct ObservedCase {
    const char* formula;
    bool bound;                 // observeWith was called
    std::vector<double> signal;  // A at samples 0, 1, ... (dt 0.5)
    double robustness;          // NaN: depends on a NaN
    int maxIndex;               // the largest state read: observables are not states
  };
  const ObservedCase cases[] = {
      {"always[0,1](twiceA > 2)", true, {1, 2, 3}, 1, 0},            // 2A + 1 - 2 over 1, 2, 3
      {"eventually[0,1](clock >= 10.75)", true, {0, 0, 0}, 0.25, 0},  // 10 + t - 10.75 at t = 1
      {"always[0,1](A + clock > 11)", true, {5, 4, 3}, 3, 1},        // A, not the observable named A
      {"historically[0,1](twiceA - 2*A < 2)", true, {1, 5}, 1, 1},   // p1 = 1 at every sample
      {"always[0,1](twiceA > 2)", false, {1, 2, 3}, kNaN, 0},        // nothing to compute them with
  };
  for (const ObservedCase& c : cases) {
    SCOPED_TRACE(c.formula);
    StlChecker checker(stl::compileStl(c.formula, &states, 1, 0.5, &observables, 2));
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    EXPECT_EQ(checker.maxIndex(), c.maxIndex);
    if (c.bound) checker.observeWith(observeTwo, params);
    feed(checker, oneState(c.signal), true);
    ASSERT_TRUE(checker.done());
    if (std::isnan(c.robustness)) {
      EXPECT_TRUE(std::isnan(checker.robustness()));
      EXPECT_EQ(checker.firstNanSample(), 0);
    } else {
      EXPECT_EQ(checker.robustness(), c.robustness);
    }
  }
  // Without the table the name is unknown.
  EXPECT_FALSE(stl::compileStl("twiceA > 2", &states, 1, 0.5)->accepted());
}

}  // namespace
