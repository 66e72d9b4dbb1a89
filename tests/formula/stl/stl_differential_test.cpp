#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "formula/stl/stl_checker.h"
#include "formula/stl/predicate_value.h"
#include "formula/stl/stl_parser.h"
#include "offline_robustness.h"

// The online checker against the plain offline evaluation of the
// definitions, on random formulas from the whole grammar and random signals
// (seeded): after every update its bounds enclose the final value and a
// decided verdict is the final one; once done, its robustness and verdict
// are the offline ones exactly, whether it stopped at the horizon or at the
// final-step flag.

namespace {

constexpr int kStates = 3;
constexpr double kDt = 0.5;

class RandomCases {
 public:
  // `past`: formulas use once, historically and since too. `ownStates`:
  // comparison j (from 1, in the text's order) is x[j] against 0, so that
  // a signal can set each comparison's value on its own.
  explicit RandomCases(unsigned seed, bool past = false, bool ownStates = false)
      : random(seed), withPast(past), oneStatePerComparison(ownStates) {}

  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  bool chance(double probability) { return std::bernoulli_distribution(probability)(random); }

  std::string formula(int depth) {
    if (depth == 0 || chance(0.2)) return comparison();
    const int choice = pick(withPast ? 11 : 8);
    if (withPast && choice >= 6 && choice <= 8) {
      if (choice == 6) return "once" + interval() + group(formula(depth - 1));
      if (choice == 7) return "historically" + interval() + group(formula(depth - 1));
      return group(formula(depth - 1)) + " since" + interval() + " " + group(formula(depth - 1));
    }
    switch (choice) {
      case 0: return "not " + group(formula(depth - 1));
      case 1: return "always" + interval() + group(formula(depth - 1));
      case 2: return "eventually" + interval() + group(formula(depth - 1));
      case 3: return group(formula(depth - 1)) + " and " + group(formula(depth - 1));
      case 4: return group(formula(depth - 1)) + " or " + group(formula(depth - 1));
      case 5: return group(formula(depth - 1)) + " implies " + group(formula(depth - 1));
      default: return group(formula(depth - 1)) + " until" + interval() + " " + group(formula(depth - 1));
    }
  }

  // Values from a small pool, so that comparisons meet their constants and
  // each other exactly, held for a while as simulated states are.
  // NaN, when asked for, from sample `nanFrom` on.
  std::vector<std::vector<double>> signal(int length, bool withNan, int nanFrom = 0) {
    static const double pool[] = {-1, -0.5, 0, 0.25, 0.5, 1, 1.5, 2};
    std::vector<std::vector<double>> samples;
    std::vector<double> current(kStates, 0.5);
    const double change = chance(0.5) ? 0.2 : 0.6;
    for (int k = 0; k < length; ++k) {
      for (double& value : current) {
        if (chance(change)) value = pool[pick(8)];
        if (withNan && k >= nanFrom && chance(0.03)) value = std::nan("");
      }
      samples.push_back(current);
    }
    return samples;
  }

 private:
  std::string group(const std::string& inner) { return "(" + inner + ")"; }

  std::string state() { return "x[" + std::to_string(1 + pick(kStates)) + "]"; }

  std::string comparison() {
    static const char* const comparisons[] = {" < ", " <= ", " > ", " >= "};
    if (oneStatePerComparison) return "x[" + std::to_string(++comparisonCount) + "]" + comparisons[pick(4)] + "0";
    static const char* const constants[] = {"0", "0.5", "1", "-0.5", "2"};
    std::string left;
    switch (pick(4)) {
      case 0: left = state() + " - " + state(); break;
      case 1: left = "abs(" + state() + ")"; break;
      case 2: left = "2*" + state() + " + " + state(); break;
      default: left = state(); break;
    }
    return left + comparisons[pick(4)] + constants[pick(5)];
  }

  // In model time, multiples of dt; sometimes none or open-ended.
  std::string interval() {
    if (chance(0.1)) return "";
    const int from = pick(4);
    const int to = from + pick(6);
    const auto time = [](int samples) {
      const std::string text = std::to_string(samples * kDt);
      return text.substr(0, text.find_last_not_of('0') + 1) + "0";
    };
    return "[" + time(from) + "," + (chance(0.1) ? std::string("inf") : time(to)) + "]";
  }

  std::mt19937 random;
  bool withPast;
  bool oneStatePerComparison;
  int comparisonCount = 0;
};

std::vector<double> record(const std::vector<std::vector<double>>& samples, std::size_t k) {
  std::vector<double> values;
  if (k > 0) values = samples[k - 1];
  values.insert(values.end(), samples[k].begin(), samples[k].end());
  return values;
}

// The first sample at which a comparison is unknown; -1 when none is.
long firstUnknownSample(const stl::Formula& formula, const std::vector<std::vector<double>>& samples) {
  std::vector<double> stack(static_cast<std::size_t>(formula.stackDepth));
  for (std::size_t k = 0; k < samples.size(); ++k) {
    for (const stl::Predicate& predicate : formula.predicates) {
      if (stl::predicateKey(predicate, samples[k].data(), stack.data()) == stl::kUnknown) return static_cast<long>(k);
    }
  }
  return -1;
}

int verdictOf(const stl::Bounds& range) {
  if (stl::holds(range.lower)) return 1;
  if (!stl::holds(range.upper)) return 0;
  return -1;
}

// Checks one formula along one signal; false (with failures reported) when
// the checker and the offline evaluation disagree.
void compare(const std::string& text, const std::vector<std::vector<double>>& samples, bool flagLast) {
  const stl::CompiledFormula formula = stl::compileStl(text, nullptr, kStates, kDt);
  ASSERT_TRUE(formula->accepted()) << formula->refusal;
  StlChecker checker(formula);
  std::size_t fed = 0;
  for (; fed < samples.size() && !checker.done(); ++fed) {
    const int last = flagLast && fed + 1 == samples.size() ? 1 : 0;
    checker.update(record(samples, fed).data(), last);
  }
  ASSERT_TRUE(!flagLast || checker.done());
  if (!checker.done()) return;
  // The final value over what the checker read; any longer signal has the
  // same one, since the checker stopped at the horizon or at the flag.
  const std::vector<std::vector<double>> read(samples.begin(), samples.begin() + static_cast<long>(fed));
  const stl::Bounds expected = offlineBounds(*formula, read);
  if (fed < samples.size()) {
    const stl::Bounds longer = offlineBounds(*formula, samples);
    ASSERT_EQ(longer.lower, expected.lower) << "the value depends on samples after the horizon";
    ASSERT_EQ(longer.upper, expected.upper) << "the value depends on samples after the horizon";
  }
  ASSERT_EQ(checker.firstNanSample(), firstUnknownSample(*formula, read));
  ASSERT_EQ(checker.keyBounds().lower, expected.lower);
  ASSERT_EQ(checker.keyBounds().upper, expected.upper);
  ASSERT_EQ(checker.verdict(), verdictOf(expected));
  if (expected.lower == expected.upper) {
    ASSERT_EQ(checker.robustness(), stl::robustnessOf(expected.lower));
  } else {
    ASSERT_TRUE(std::isnan(checker.robustness()));
  }

  // Replayed, every update's bounds enclose that value and its verdict,
  // once decided, is the final one.
  StlChecker replay(formula);
  for (std::size_t k = 0; k < fed; ++k) {
    const int last = flagLast && k + 1 == samples.size() ? 1 : 0;
    const int verdict = replay.update(record(samples, k).data(), last);
    SCOPED_TRACE("after sample " + std::to_string(k));
    ASSERT_LE(replay.keyBounds().lower, expected.lower);
    ASSERT_GE(replay.keyBounds().upper, expected.upper);
    if (verdict != -1) {
      ASSERT_EQ(verdict, checker.verdict());
    }
  }
}

TEST(StlDifferential, OnlineCheckerEqualsTheDefinitions) {
  int decidedEarly = 0;
  for (unsigned seed = 1; seed <= 10000; ++seed) {
    RandomCases random(seed);
    const std::string text = random.formula(1 + random.pick(4));
    const bool withNan = random.chance(0.2);
    const std::vector<std::vector<double>> samples = random.signal(1 + random.pick(40), withNan);
    const bool flagLast = random.chance(0.8);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
    compare(text, samples, flagLast);
    if (HasFatalFailure()) return;
    StlChecker probe(text, nullptr, kStates, kDt);
    for (std::size_t k = 0; k < samples.size() && probe.verdict() == -1; ++k) {
      if (probe.update(record(samples, k).data(), 0) != -1 && !probe.done()) ++decidedEarly;
    }
  }
  // The bounds are not only valid but decide verdicts before the end.
  EXPECT_GT(decidedEarly, 2000) << decidedEarly;
}

// Runs long enough that a decided checker reads its samples in several
// blocks, a first NaN often late, inside a block.
TEST(StlDifferential, LongRunsReadInBlocksEqualTheDefinitions) {
  for (unsigned seed = 1; seed <= 120; ++seed) {
    RandomCases random(seed);
    const std::string text = "always(" + random.formula(1 + random.pick(3)) + ")";
    const int length = 300 + random.pick(500);
    const bool withNan = random.chance(0.4);
    const std::vector<std::vector<double>> samples = random.signal(length, withNan, random.pick(length));
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
    compare(text, samples, true);
    if (HasFatalFailure()) return;
  }
}

// The past operators from the same machinery, nested with the future ones
// in both directions.
TEST(StlDifferential, PastOperatorsEqualTheDefinitions) {
  for (unsigned seed = 1; seed <= 6000; ++seed) {
    RandomCases random(seed, true);
    const std::string text = random.chance(0.5) ? "always(" + random.formula(1 + random.pick(3)) + ")"
                                                : random.formula(1 + random.pick(4));
    const bool withNan = random.chance(0.2);
    const std::vector<std::vector<double>> samples = random.signal(1 + random.pick(60), withNan);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
    compare(text, samples, random.chance(0.8));
    if (HasFatalFailure()) return;
  }
}

// A formula under an always without an end reads its keys in blocks while
// the comparisons read keep its verdict open, and every sample with its
// bounds once they may not. Against not eventually(not f), the same value
// read sample by sample with the bounds all along, on signals where each
// comparison takes the value that keeps the verdict open (holding under an
// even number of `not`, failing under an odd one) but for bursts of random
// ones (0 and NaN among them), or random ones from a sample on: after every
// update the same verdict and, when asked, the same bounds; at the end the
// same robustness and first NaN sample.
TEST(StlDifferential, KeysReadInBlocksWhileTheVerdictIsOpenEqualEverySampleRead) {
  constexpr int kComparisonStates = 16;  // depth 4 makes at most 16 comparisons
  int openToTheEnd = 0;  // the verdict decided at the final-step flag
  int decidedEarly = 0;
  for (unsigned seed = 1; seed <= 6000; ++seed) {
    RandomCases random(seed, false, true);
    const std::string inner = random.formula(1 + random.pick(4));
    const std::string text = "always(" + inner + ")";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
    const stl::CompiledFormula blocked = stl::compileStl(text, nullptr, kComparisonStates, kDt);
    const stl::CompiledFormula everySample =
        stl::compileStl("not eventually(not (" + inner + "))", nullptr, kComparisonStates, kDt);
    ASSERT_TRUE(blocked->accepted()) << blocked->refusal;
    ASSERT_TRUE(everySample->accepted()) << everySample->refusal;

    const int length = 1 + random.pick(random.chance(0.5) ? 40 : 700);
    std::vector<std::vector<double>> samples(static_cast<std::size_t>(length),
                                             std::vector<double>(kComparisonStates, 0));
    static const double later[] = {-1, 0, 1, 2, std::nan("")};
    for (const stl::Predicate& predicate : blocked->predicates) {
      const auto state = static_cast<std::size_t>(predicate.left.front().index);
      const bool greater = predicate.comparison == stl::Comparison::greater ||
                           predicate.comparison == stl::Comparison::greaterEqual;
      const double keepsOpen = greater != predicate.negated ? 1 : -1;
      const int from = random.chance(0.3) ? length : random.chance(0.2) ? 0 : random.pick(length);
      const bool bursts = random.chance(0.5);
      int burstLeft = 0;
      for (int k = 0; k < length; ++k) {
        if (bursts && burstLeft == 0 && random.chance(0.02)) burstLeft = 1 + random.pick(8);
        const bool randomValue = bursts ? burstLeft > 0 : k >= from;
        if (burstLeft > 0) --burstLeft;
        samples[static_cast<std::size_t>(k)][state] =
            randomValue ? later[random.pick(random.chance(0.98) ? 4 : 5)] : keepsOpen;
      }
    }
    const bool askBounds = random.chance(0.5);
    const bool flagLast = random.chance(0.8);
    StlChecker checker(blocked);
    StlChecker reference(everySample);
    long decidedAt = -1;
    for (std::size_t k = 0; k < samples.size() && !reference.done(); ++k) {
      SCOPED_TRACE("sample " + std::to_string(k));
      const std::vector<double> values = record(samples, k);
      const int last = flagLast && k + 1 == samples.size() ? 1 : 0;
      const int verdict = checker.update(values.data(), last);
      ASSERT_EQ(verdict, reference.update(values.data(), last));
      if (verdict != -1 && decidedAt < 0) decidedAt = static_cast<long>(k);
      ASSERT_EQ(checker.done(), reference.done());
      if (askBounds) {
        ASSERT_EQ(checker.keyBounds().lower, reference.keyBounds().lower);
        ASSERT_EQ(checker.keyBounds().upper, reference.keyBounds().upper);
      }
    }
    if (decidedAt >= 0 && decidedAt + 1 < length) ++decidedEarly;
    if (decidedAt + 1 == length) ++openToTheEnd;
    if (!checker.done()) continue;
    ASSERT_EQ(checker.firstNanSample(), reference.firstNanSample());
    ASSERT_EQ(checker.keyBounds().lower, reference.keyBounds().lower);
    ASSERT_EQ(checker.keyBounds().upper, reference.keyBounds().upper);
    const double robustness = checker.robustness();
    ASSERT_TRUE(std::isnan(robustness) ? std::isnan(reference.robustness()) : robustness == reference.robustness());
  }
  // Verdicts decided once the comparisons change, and verdicts open to the
  // end (read in blocks throughout or from some sample on), both often.
  EXPECT_GT(decidedEarly, 300) << decidedEarly;
  EXPECT_GT(openToTheEnd, 300) << openToTheEnd;
}

}  // namespace
