#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "formula/dialects/describe_formula.h"
#include "formula/sound/sound_checker.h"
#include "formula/sound/strict_parser.h"
#include "trace_robustness.h"
#include "trace_semantics.h"

// The online checker against the definitions, on random formulas from the
// whole sound grammar and random traces ending with the final-step flag:
// after every update its verdict is the Kleene verdict of the prefix seen so
// far, a decided verdict never changes, and the last one is the two-valued
// meaning over the whole trace, or -1 where that rests on a NaN value.

namespace {

constexpr int kValueCount = 3;

// The first of the steps fed at which a proposition of the formula read
// NaN; 0 for none.
int firstNanRead(const sound::Formula& formula, const reference::Trace& fed) {
  for (std::size_t k = 0; k < fed.size(); ++k) {
    for (const sound::FormulaNode& node : formula.nodes) {
      if (node.kind == sound::Kind::atomic && std::isnan(fed[k][static_cast<std::size_t>(node.index - 1)])) {
        return static_cast<int>(k) + 1;
      }
    }
  }
  return 0;
}

class RandomFormulas {
 public:
  explicit RandomFormulas(unsigned seed) : random(seed) {}

  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  bool chance(double probability) { return std::bernoulli_distribution(probability)(random); }

  // A formula text, fully parenthesised where the grammar needs it, with
  // random spaces, windows up to `maxStep`.
  std::string formula(int depth) {
    if (depth == 0 || chance(0.15)) return proposition();
    int kind = pick(10);
    if (withoutBounds && kind == 4) kind = 5;  // no I
    switch (kind) {
      case 0: return "!" + spaces() + operand(depth);
      case 1: return "X" + spaces() + operand(depth);
      case 2: return "F" + window() + spaces() + operand(depth);
      case 3: return "G" + window() + spaces() + operand(depth);
      case 4: return "I{" + std::to_string(1 + pick(maxStep)) + "}" + spaces() + operand(depth);
      case 5: return infix("&", depth);
      case 6: return infix("|", depth);
      case 7: return infix("~", depth);
      default: return infix("U" + window(), depth);
    }
  }

  std::vector<std::vector<double>> trace(int length) {
    static const double pool[] = {-0.5, 0, 0.25, 0.5, 1, 1.5, std::nan("")};
    std::vector<std::vector<double>> steps;
    std::vector<double> current(kValueCount, 0.5);
    const double change = chance(0.5) ? 0.1 : 0.4;
    for (int k = 0; k < length; ++k) {
      for (double& value : current) {
        if (chance(change)) value = pool[pick(7)];
      }
      steps.push_back(current);
    }
    return steps;
  }

  int maxStep = 10;
  // Only what the specified dialect reads the same way: no braces, no I,
  // no inf limits.
  bool withoutBounds = false;

 private:
  std::string spaces() { return chance(0.1) ? " " : ""; }

  std::string proposition() {
    static const char* const ranges[] = {"0,1", "0.5,-1", "-1,0.25", "0.25,0.5", "1,inf", "-inf,0"};
    return "[" + std::to_string(1 + pick(kValueCount)) + "," + ranges[pick(withoutBounds ? 4 : 6)] + "]";
  }

  std::string group(const std::string& inner) { return "(" + spaces() + inner + spaces() + ")"; }

  // The operand of a unary operator: bare unless it is joined by an operator.
  std::string operand(int depth) {
    const std::string inner = formula(depth - 1);
    return inner.front() != '(' && chance(0.3) ? inner : group(inner);
  }

  std::string window() {
    switch (withoutBounds ? 0 : pick(3)) {
      case 0: return "";
      case 1: return "{" + std::to_string(1 + pick(maxStep)) + "}";
      default: {
        const int from = 1 + pick(maxStep);
        return "{" + std::to_string(from) + "," + std::to_string(from + pick(maxStep)) + "}";
      }
    }
  }

  std::string infix(const std::string& op, int depth) {
    // A right side joined by an operator goes in parentheses, since
    // operators of one level must be alike.
    const std::string right = formula(depth - 1);
    const bool bare = right.front() != '(' && chance(0.5);
    return group(formula(depth - 1)) + spaces() + op + spaces() + (bare ? right : group(right));
  }

  std::mt19937 random;
};

TEST(SoundDifferential, OnlineVerdictsAreTheKleeneVerdictsOfEachPrefix) {
  constexpr int kCases = 20000;
  RandomFormulas cases(20261221);
  std::array<int, 3> finalCounts = {0, 0, 0};
  int decidedEarly = 0;
  for (int n = 0; n < kCases; ++n) {
    const int length = 1 + cases.pick(cases.chance(0.2) ? 40 : 12);
    cases.maxStep = length + 2;
    const std::string text = cases.formula(1 + cases.pick(3));
    SoundChecker checker(text);
    ASSERT_TRUE(checker.accepted()) << text << ": " << checker.refusal();
    const sound::Formula formula = sound::parseStrict(text);
    const reference::Trace trace = cases.trace(length);

    reference::Trace seen;
    int firstDecided = -1;
    reference::Trace readWhileOpen;  // the steps the checker looks at: until its verdict is decided
    for (int k = 0; k < length; ++k) {
      seen.push_back(trace[static_cast<std::size_t>(k)]);
      if (firstDecided == -1) readWhileOpen.push_back(seen.back());
      const bool last = k + 1 == length;
      const int verdict = checker.update(seen.back().data(), last ? 1 : 0);
      const int expected = reference::soundVerdict(formula, formula.root(), 1, seen, last);
      ASSERT_EQ(verdict, expected) << text << " after update " << k + 1 << " of " << length;
      if (firstDecided == -1 && verdict != -1) {
        firstDecided = verdict;
        if (!last) ++decidedEarly;
      }
      if (firstDecided != -1) {
        ASSERT_EQ(verdict, firstDecided) << text << " changed its verdict";
      }
    }
    // The final verdict is the two-valued meaning of the whole trace; only
    // a NaN reading leaves it undecided.
    const int twoValued = reference::soundVerdict(formula, formula.root(), 1, trace, true);
    const int nanAt = firstNanRead(formula, readWhileOpen);
    ASSERT_EQ(checker.firstNanStep(), nanAt) << text;
    if (nanAt == 0) {
      ASSERT_NE(twoValued, -1) << text;
    }
    ASSERT_EQ(firstDecided, twoValued) << text;
    ++finalCounts[static_cast<std::size_t>(twoValued + 1)];
  }
  // Both verdicts must come up often, and many before the final step; some
  // rest on a NaN.
  EXPECT_GT(finalCounts[1], kCases / 5);
  EXPECT_GT(finalCounts[2], kCases / 5);
  EXPECT_GT(finalCounts[0], kCases / 50);
  EXPECT_GT(decidedEarly, kCases / 5);
}

// With the robustness kept, the verdicts are those of a plain checker
// after every update, the robustness is the definitions' exactly (also when
// it becomes known at the horizon, before the end of a longer trace), and
// its Boolean value is the final verdict.
TEST(SoundDifferential, RobustnessFollowsTheDefinitionsAndLeavesTheVerdicts) {
  constexpr int kCases = 5000;
  RandomFormulas cases(977);
  int knownAtHorizon = 0;
  int restingOnNan = 0;
  for (int n = 0; n < kCases; ++n) {
    const int length = 1 + cases.pick(12);
    cases.maxStep = length + 2;
    const std::string text = cases.formula(1 + cases.pick(3));
    const bool flagLast = cases.chance(0.7);
    SoundChecker plain(text);
    SoundChecker kept(text);
    kept.keepRobustness();
    const sound::Formula formula = sound::parseStrict(text);
    const reference::Trace trace = cases.trace(length);
    int verdict = -1;
    int read = 0;
    for (int k = 0; k < length && !kept.robustnessKnown(); ++k, ++read) {
      const int last = flagLast && k + 1 == length ? 1 : 0;
      verdict = kept.update(trace[static_cast<std::size_t>(k)].data(), last);
      ASSERT_EQ(verdict, plain.update(trace[static_cast<std::size_t>(k)].data(), last)) << text;
    }
    if (!kept.robustnessKnown()) continue;
    if (read < length) ++knownAtHorizon;
    const stl::Bounds expected = reference::soundRobustness(formula, formula.root(), 1, trace);
    const stl::Bounds got = kept.robustnessBounds();
    ASSERT_EQ(got.lower, expected.lower) << text;
    ASSERT_EQ(got.upper, expected.upper) << text;
    if (got.lower != got.upper) {
      ++restingOnNan;
      ASSERT_TRUE(std::isnan(kept.robustness())) << text;
    }
    // The verdict is decided exactly when every value in place of the NaN
    // readings gives it.
    const reference::Trace seen(trace.begin(), trace.begin() + read);
    const int final = reference::soundVerdict(formula, formula.root(), 1, seen, true);
    const int fromBounds = stl::holds(got.lower) ? 1 : !stl::holds(got.upper) ? 0 : -1;
    ASSERT_EQ(fromBounds, final) << text;
  }
  EXPECT_GT(knownAtHorizon, kCases / 20);
  EXPECT_GT(restingOnNan, kCases / 50);
}

// A text that both dialects accept has one operator structure in both:
// the strict reading only refuses, it never reads a text another way.
TEST(SoundDifferential, AcceptedTextsHaveTheSpecifiedStructure) {
  RandomFormulas cases(7);
  cases.withoutBounds = true;
  for (int n = 0; n < 5000; ++n) {
    const std::string text = cases.formula(1 + cases.pick(4));
    const std::string sound = describeFormula(text, Dialect::sound);
    const std::string specified = describeFormula(text, Dialect::specified);
    ASSERT_EQ(sound.rfind("sound dialect reads: ", 0), 0u) << sound;
    ASSERT_EQ(specified.rfind("specified dialect reads: ", 0), 0u) << specified;
    EXPECT_EQ(sound.substr(sound.find(':'), sound.find('\n') - sound.find(':')),
              specified.substr(specified.find(':'), specified.find('\n') - specified.find(':')))
        << text;
  }
}

}  // namespace
