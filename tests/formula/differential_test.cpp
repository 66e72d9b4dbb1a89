#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formula/model_checker.h"
#include "reference_checker.h"
#include "reference_tree.h"
#include "tree_text.h"

// The engine against the reference checker (reference_checker.h), on random
// formulas from the whole grammar and random traces: the verdicts must agree
// after every update.

namespace {

using reference::Op;
using reference::RefChecker;
using reference::RefNode;

constexpr int kValueCount = 3;
using StepValues = std::array<double, kValueCount>;

struct Generated {
  std::string text;
  std::unique_ptr<RefNode> tree;
};

// Writes the reference tree the way treeText writes the engine's.
void writeReference(std::ostringstream& out, const RefNode& node) {
  static const char* const names[] = {"", "Not", "And", "Or", "Impl", "F", "G", "I", "X", "U"};
  if (node.op == Op::atomic) {
    out << '[' << node.index << ',' << node.lower << ',' << node.upper << ']';
    return;
  }
  out << names[static_cast<int>(node.op)] << node.bound << '(';
  if (node.left) writeReference(out, *node.left);
  if (node.right) {
    out << ',';
    writeReference(out, *node.right);
  }
  out << ')';
}

std::string referenceText(const RefNode& node) {
  std::ostringstream out;
  writeReference(out, node);
  return out.str();
}

class RandomCases {
 public:
  explicit RandomCases(unsigned seed) : random(seed) {}

  // A formula text and its tree as the parser should build it, with operands
  // nested at most `depth` deep under the inherited `bound`; the top
  // `temporalLevels` levels are operators that walk their chain of copies,
  // so that such operators stand directly over one another.
  Generated formula(int depth, int bound, int temporalLevels) {
    if (depth == 0 || (temporalLevels == 0 && chance(0.2))) return atomic();
    static const Op kinds[] = {Op::uOp,   Op::uOp,  Op::fOp,  Op::fOp,    Op::gOp, Op::gOp,
                               Op::iOp,   Op::notOp, Op::andOp, Op::orOp, Op::implOp, Op::xOp};
    const int walking = 7;  // the first kinds walk their chain
    const Op op = kinds[pick(temporalLevels > 0 ? walking : static_cast<int>(sizeof kinds / sizeof kinds[0]))];
    const int below = std::max(temporalLevels - 1, 0);
    switch (op) {
      case Op::fOp:
      case Op::gOp:
      case Op::iOp: return bounded(op, depth, bound, below);
      case Op::notOp: return unary(op, "!", depth, bound, bound, below);
      case Op::xOp: return unary(op, "X", depth, bound, bound, below);
      default: return infix(op, depth, bound, below);
    }
  }

  // Values that stay put for a while, each changing at a step with the
  // given probability.
  std::vector<StepValues> trace(int length, double change) {
    static const double pool[] = {-0.5, 0, 0.25, 0.5, 0.75, 1, 1.5, std::nan("")};
    std::vector<StepValues> steps(static_cast<std::size_t>(length));
    StepValues current = {0.5, 0.5, 0.5};
    for (StepValues& step : steps) {
      for (double& value : current) {
        if (chance(change)) value = pool[pick(sizeof pool / sizeof pool[0])];
      }
      step = current;
    }
    return steps;
  }

  int maxBound = 8;  // explicit bounds lie in 1 .. maxBound

  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  bool chance(double probability) { return std::bernoulli_distribution(probability)(random); }

 private:
  std::string spaces() { return chance(0.15) ? std::string(static_cast<std::size_t>(pick(2) + 1), ' ') : ""; }

  std::string maybeParenthesised(const std::string& text) {
    return chance(0.5) ? "(" + spaces() + text + spaces() + ")" : text;
  }

  Generated atomic() {
    static const char* const lowerTexts[] = {"0", "0.5", "1", "-1e300"};
    static const double lowers[] = {0, 0.5, 1, -1e300};
    static const char* const upperTexts[] = {"-1", "1", "0.5"};
    static const double uppers[] = {-1, 1, 0.5};
    auto node = std::make_unique<RefNode>();
    node->op = Op::atomic;
    node->index = pick(kValueCount) + 1;
    const int lower = pick(4);
    const int upper = pick(3);
    node->lower = lowers[lower];
    node->upper = uppers[upper];
    std::string text = "[" + std::to_string(node->index) + "," + lowerTexts[lower] + "," + upperTexts[upper] + "]";
    return {std::move(text), std::move(node)};
  }

  Generated unary(Op op, const std::string& written, int depth, int bound, int operandBound, int temporalLevels) {
    Generated operand = formula(depth - 1, operandBound, temporalLevels);
    auto node = std::make_unique<RefNode>();
    node->op = op;
    node->bound = bound;
    node->left = std::move(operand.tree);
    return {written + spaces() + maybeParenthesised(operand.text), std::move(node)};
  }

  // F, G or I without braces, with empty ones, or with a bound of 1 to 8,
  // below, at or beyond the traces' ends and the enclosing bounds.
  Generated bounded(Op op, int depth, int bound, int temporalLevels) {
    const std::string letter = op == Op::fOp ? "F" : op == Op::gOp ? "G" : "I";
    const int form = pick(4);
    if (form == 0) return unary(op, letter, depth, bound, bound, temporalLevels);
    if (form == 1) return unary(op, letter + "{}", depth, bound, bound, temporalLevels);
    const int explicitBound = pick(maxBound) + 1;
    return unary(op, letter + "{" + std::to_string(explicitBound) + "}", depth, explicitBound, explicitBound,
                 temporalLevels);
  }

  Generated infix(Op op, int depth, int bound, int temporalLevels) {
    const char* written = op == Op::andOp ? "&" : op == Op::orOp ? "|" : op == Op::implOp ? "~" : "U";
    Generated left = formula(depth - 1, bound, temporalLevels);
    Generated right = formula(depth - 1, bound, temporalLevels);
    auto node = std::make_unique<RefNode>();
    node->op = op;
    node->bound = bound;
    node->left = std::move(left.tree);
    node->right = std::move(right.tree);
    std::string text = "(" + spaces() + left.text + spaces() + ")" + spaces() + written + spaces() +
                       maybeParenthesised(right.text);
    return {std::move(text), std::move(node)};
  }

  std::mt19937 random;
};

std::string describe(const std::string& formula, const std::vector<StepValues>& steps, int lastStep) {
  std::ostringstream out;
  out << formula << "\n  trace:";
  for (const StepValues& step : steps) out << " (" << step[0] << ' ' << step[1] << ' ' << step[2] << ')';
  out << "\n  final-step flag on update " << lastStep;
  return out.str();
}

struct Tally {
  std::array<int, 3> verdicts = {0, 0, 0};  // -1, 0, 1 after any update
  int longestChain = 0;
};

// Feeds one generated formula and trace to the engine and to the reference
// checker; their verdicts must agree after every update.
void expectAgreement(RandomCases& cases, Generated generated, int length, Tally& tally) {
  const std::string expectedTree = referenceText(*generated.tree);
  ModelChecker checker(generated.text);
  ASSERT_TRUE(checker.accepted()) << generated.text << ": " << checker.refusal();
  ASSERT_EQ(treeText(*checker.copyAt(0)), expectedTree) << generated.text;
  ASSERT_EQ(referenceText(*referenceTreeOf(*checker.copyAt(0))), expectedTree) << generated.text;
  RefChecker reference(std::move(generated.tree));

  static const double changes[] = {0.05, 0.2, 0.4};
  const std::vector<StepValues> steps = cases.trace(length, changes[cases.pick(3)]);
  const int lastStep = cases.chance(0.3) ? 0 : 1 + cases.pick(length);
  const bool stopAtLast = cases.chance(0.5);
  for (int k = 0; k < length; ++k) {
    const double* values = steps[static_cast<std::size_t>(k)].data();
    const int last = k + 1 == lastStep ? 1 : 0;
    const int expected = reference.update(values, last);
    const int verdict = checker.update(values, last);
    ++tally.verdicts[static_cast<std::size_t>(expected + 1)];
    if (verdict != expected) {
      FAIL() << "update " << k + 1 << ": engine " << verdict << ", reference checker " << expected << "\n  "
             << describe(generated.text, steps, lastStep);
    }
    tally.longestChain = std::max(tally.longestChain, checker.copyCount());
    if (expected != -1) {
      const int copies = checker.copyCount();
      ASSERT_EQ(checker.update(steps[0].data(), 1), expected) << generated.text;
      ASSERT_EQ(checker.copyCount(), copies) << generated.text;
      return;
    }
    if (last && stopAtLast) return;
  }
}

TEST(Differential, AgreesWithTheReferenceCheckerAfterEveryUpdate) {
  constexpr int kCases = 40000;
  RandomCases cases(20240611);
  Tally tally;
  for (int n = 0; n < kCases; ++n) {
    // Long traces keep the formulas shallow, so that the reference checker
    // stays well within the stack.
    const bool longTrace = cases.chance(0.2);
    const int length = longTrace ? 13 + cases.pick(48) : 1 + cases.pick(12);
    cases.maxBound = longTrace ? length + 4 : 8;
    const int temporalLevels = cases.chance(0.5) ? 0 : 2 + cases.pick(2);
    expectAgreement(cases, cases.formula(longTrace ? 3 : 4, 0, temporalLevels), length, tally);
    if (HasFatalFailure()) return;
  }
  // The random cases must reach every verdict often, and long chains.
  EXPECT_GT(tally.verdicts[0], kCases);
  EXPECT_GT(tally.verdicts[1], kCases / 10);
  EXPECT_GT(tally.verdicts[2], kCases / 10);
  EXPECT_GE(tally.longestChain, 60);
}

// Temporal operators stacked 5 to 9 deep, where copies of one level are
// asked again and again by the copies of the level above within one
// evaluation; the reference checker's cost grows as the trace length to the
// power of the depth, so the traces stay short.
TEST(Differential, AgreesOnDeepTemporalNestings) {
  constexpr int kCases = 3000;
  RandomCases cases(7771);
  Tally tally;
  for (int n = 0; n < kCases; ++n) {
    const int depth = 5 + cases.pick(5);
    const int length = 1 + cases.pick(depth > 6 ? 7 : 10);
    cases.maxBound = length + 2;
    expectAgreement(cases, cases.formula(depth, 0, depth - cases.pick(3)), length, tally);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(tally.verdicts[0], kCases);
  EXPECT_GT(tally.verdicts[1], kCases / 20);
  EXPECT_GT(tally.verdicts[2], kCases / 20);
}

}  // namespace
