/*
 * Checks how buildTree turns a formula text into a node tree or refuses it. An accepted text gives
 * a root and an empty refusal; a refused one gives no root, a message and a largest index of 0.
 * Trees are compared through the text that treeText writes, and ModelChecker is used where a tree
 * must also be evaluated. Further tests probe the limits on nesting and depth, the stack needed at
 * those limits, and the helpers that count parentheses.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>
#include <string>
#include <vector>

#include "formula/build_tree.h"
#include "formula/model_checker.h"
#include "tree_text.h"

namespace {

// `tree` is what treeText writes: an operator's name, its bound, then its operands in parentheses.
// Connectives carry the inherited bound too, and 0 stands for no bound.
struct TreeCase {
  const char* text;
  const char* tree;
};

// A bound reaches as far as the operand of its operator. In G{2}(F{5}([1,0,1])&X[2,0,1]) the F
// takes the whole rest, so And and X get 5; in G{9}((F{5}[1,0,1])&(X[2,0,1])) the parentheses end
// F's operand, so And and X get 9.
TEST(BuildTree, YieldsTheTreeOfEachForm) {
  const TreeCase cases[] = {
      {"F{3}[1,0.5,-1]", "F3([1,0.5,-1])"},
      {"G{10}(([1,0,2])&(X[2,1,-1]))", "G10(And10([1,0,2],X10([2,1,-1])))"},
      {"([1,0,1])&([2,0,1])|([3,0,1])", "And0([1,0,1],Or0([2,0,1],[3,0,1]))"},
      {"!([1,0,1])&([2,0,1])", "Not0(And0([1,0,1],[2,0,1]))"},
      {"(![1,0,1])&([2,0,1])", "And0(Not0([1,0,1]),[2,0,1])"},
      {"F{5}G{2}[4,0,1]", "F5(G2([4,0,1]))"},
      {"(F{3}[1,0,1])U([2,0,1])", "U0(F3([1,0,1]),[2,0,1])"},
      // Unary operators take the whole rest, infix operators group to the right.
      {"F{3}([1,0,1])|([2,0,1])", "F3(Or3([1,0,1],[2,0,1]))"},
      {"([1,0,1])&([2,0,1])&([3,0,1])", "And0([1,0,1],And0([2,0,1],[3,0,1]))"},
      {"([1,0,1])~([2,0,1])|([3,0,1])", "Impl0([1,0,1],Or0([2,0,1],[3,0,1]))"},
      {"(([1,0,1])&([2,0,1]))|([3,0,1])", "Or0(And0([1,0,1],[2,0,1]),[3,0,1])"},
      {"([1,0,1])U([2,0,1])", "U0([1,0,1],[2,0,1])"},
      // A text from "[" to "]" is one proposition; the rest after its "]" is not read.
      {"[1,0,1]&[2,0,1]", "[1,0,1]"},
      {"[1,0,1]U[2,0,1]", "[1,0,1]"},
      {"F{3}[1,0,1]&G{2}[2,0,1]", "F3([1,0,1])"},
      {"[1,0,1] junk]", "[1,0,1]"},
      // Spaces and parentheses.
      {"  (  [1,0,1] )  ", "[1,0,1]"},
      {"(([1,0,1]))", "[1,0,1]"},
      {"( [1,0,1] ) & ( [2,0,1] )", "And0([1,0,1],[2,0,1])"},
      {"X X [1,0,1]", "X0(X0([1,0,1]))"},
      {"F{3} [1,0,1]", "F3([1,0,1])"},
      // Bounds: empty braces inherit, atoi reads the bound text, inner bounds
      // replace outer ones for their operand only.
      {"F{}[1,0,1]", "F0([1,0,1])"},
      {"G{4}F{}[1,0,1]", "G4(F4([1,0,1]))"},
      {"F{5x}[1,0,1]", "F5([1,0,1])"},
      {"F{ 7}[1,0,1]", "F7([1,0,1])"},
      {"F{2.9}[1,0,1]", "F2([1,0,1])"},
      {"F{+3}[1,0,1]", "F3([1,0,1])"},
      {"G{2}(F{5}([1,0,1])&X[2,0,1])", "G2(F5(And5([1,0,1],X5([2,0,1]))))"},
      {"G{9}((F{5}[1,0,1])&(X[2,0,1]))", "G9(And9(F5([1,0,1]),X9([2,0,1])))"},
      {"I{2147483647}[1,0,1]", "I2147483647([1,0,1])"},
      // Propositions: "%d" and "%lf" skip white space before a number.
      {"[3,-5,-1]", "[3,-5,-1]"},
      {"[ 2, 0.5,  1e1]", "[2,0.5,10]"},
      {"[+1,-.5,+2.]", "[1,-0.5,2]"},
      {"[1,-inf,nan]", "[1,-inf,nan]"},
      // Reals as strtod reads them: beyond the range an infinity or the
      // underflowed value, hexadecimal floats too.
      {"[1,1e999,2]", "[1,inf,2]"},
      {"[1,-1e309,1]", "[1,-inf,1]"},
      {"[1,1e-400,1]", "[1,0,1]"},
      {"[1,-1e-400,1]", "[1,-0,1]"},
      {"[1,0x1p-3,0X1.8P1]", "[1,0.125,3]"},
      {"[1,infinity,-NAN]", "[1,inf,-nan]"},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedFormula parsed = buildTree(c.text, 0);
    ASSERT_TRUE(parsed.root) << parsed.refusal;
    EXPECT_EQ(treeText(*parsed.root), c.tree);
    EXPECT_TRUE(parsed.refusal.empty());
  }
}

// The caller's 6 takes the place of an enclosing bound: no operator here has braces, so Not, U and
// X end up with 6.
TEST(BuildTree, PassesTheInheritedBoundDown) {
  const ParsedFormula parsed = buildTree("!(([1,0,1])U(X[2,0,1]))", 6);
  ASSERT_TRUE(parsed.root);
  EXPECT_EQ(treeText(*parsed.root), "Not6(U6([1,0,1],X6([2,0,1])))");
}

// The maximum is taken over both operands and nested ones: 12 comes from under F{2}, before the
// later 5. 2147483647 is the largest index taken; the next number is refused as too large.
TEST(BuildTree, ReportsTheLargestIndex) {
  EXPECT_EQ(buildTree("([3,0,1])&(F{2}([12,0,1])|([5,0,1]))", 0).maxIndex, 12);
  EXPECT_EQ(buildTree("[2147483647,0,1]", 0).maxIndex, 2147483647);
}

struct RefusedCase {
  std::string text;
  std::string refusal;
};

// Numbers out of range are told apart: F{2147483648}, one past the largest int, is too large,
// while F{-99999999999} counts as not positive. Quoted text is cut after 40 characters, so the
// last row's excerpt ends in "one in...".
TEST(BuildTree, RefusesTextsWithoutACompleteTree) {
  const RefusedCase cases[] = {
      {"", "formula is empty"},
      {"   ", "formula is empty"},
      {"F", "empty operand after 'F'"},
      {"F{3}", "empty operand after 'F{3}'"},
      {"G{}  ", "empty operand after 'G{}'"},
      {"!", "empty operand after '!'"},
      {"X ", "empty operand after 'X'"},
      {"( )", "empty operand inside parentheses"},
      {"([1,0,1])&", "empty operand after '&'"},
      {"([1,0,1]) U  ", "empty operand after 'U'"},
      {"hello", "cannot read 'hello' as a formula"},
      {"&[1,0,1]", "operator '&' has no left operand in '&[1,0,1]'"},
      {"([1,0,1])&|([2,0,1])", "operator '|' has no left operand in '|([2,0,1])'"},
      {"([1,0,1]&&[2,0,1])x", "operator '&' directly follows another one in '([1,0,1]&&[2,0,1])x'"},
      {"([1,0,1]&[2,0,1]", "unbalanced parentheses in '([1,0,1]&[2,0,1]'"},
      {"[1,0,1", "malformed atomic proposition '[1,0,1'"},
      {"X{2}[1,0,1]", "X takes no bound in 'X{2}[1,0,1]'"},
      {"F {3}[1,0,1]", "misplaced bound '{3}[1,0,1]': a bound follows F, G or I directly"},
      {"F{0}[1,0,1]", "bound must be a positive integer in 'F{0}'"},
      {"F{-3}[1,0,1]", "bound must be a positive integer in 'F{-3}'"},
      {"I{x}[1,0,1]", "bound must be a positive integer in 'I{x}'"},
      {"G{ }[1,0,1]", "bound must be a positive integer in 'G{ }'"},
      {"F{-99999999999}[1,0,1]", "bound must be a positive integer in 'F{-99999999999}'"},
      {"F{2147483648}[1,0,1]", "bound is too large in 'F{2147483648}'"},
      {"G{99999999999999999999999}[1,0,1]", "bound is too large in 'G{99999999999999999999999}'"},
      {"F{3[1,0,1]", "bound of 'F' has no closing '}'"},
      {"G{", "bound of 'G' has no closing '}'"},
      {"([1,0,1])R([2,0,1])", "operator R is not supported"},
      {"[1 ,0,1]", "malformed atomic proposition '[1 ,0,1]'"},
      {"[1,0 ,1]", "malformed atomic proposition '[1,0 ,1]'"},
      {"[1,0,1 ]", "malformed atomic proposition '[1,0,1 ]'"},
      {"[1,0,1e]", "malformed atomic proposition '[1,0,1e]'"},
      {"[1.5,0,1]", "malformed atomic proposition '[1.5,0,1]'"},
      {"[a,0,1]", "malformed atomic proposition '[a,0,1]'"},
      {"[1,0]", "malformed atomic proposition '[1,0]'"},
      {"[1,+-2,1]", "malformed atomic proposition '[1,+-2,1]'"},
      {"[1;0;1]", "malformed atomic proposition '[1;0;1]'"},
      {"[1,0,1]&[2,0", "malformed atomic proposition '[2,0'"},
      {"[0,0,1]", "index must be at least 1 in '[0,0,1]'"},
      {"[-2,0,1]", "index must be at least 1 in '[-2,0,1]'"},
      {"[2147483648,0,1]", "index is too large in '[2147483648,0,1]'"},
      {"[1,0x,2]", "malformed atomic proposition '[1,0x,2]'"},
      {"[1,1e+,2]", "malformed atomic proposition '[1,1e+,2]'"},
      {"[1,0,1.5.]", "malformed atomic proposition '[1,0,1.5.]'"},
      // Control characters are shown as escapes.
      {"hello\tworld\n", "cannot read 'hello\\tworld\\n' as a formula"},
      {"[1,\x1b" "0,1]", "malformed atomic proposition '[1,\\x1b0,1]'"},
      // A name needs a table of state names.
      {"[ERK_PP,0,1]", "malformed atomic proposition '[ERK_PP,0,1]'"},
      // The first "(" closes before the end: not a parenthesised formula.
      {"([1,0,1])([2,0,1])", "cannot read '([1,0,1])([2,0,1])' as a formula"},
      // The first refusal met, left operand before right, is the one reported.
      {"(F{0}[1,0,1])&([0,0,1])", "bound must be a positive integer in 'F{0}'"},
      {"G{2}(([1,0,1])|(X{1}[2,0,1]))", "X takes no bound in 'X{1}[2,0,1]'"},
      {"cannot read a long text like this one in full",
       "cannot read 'cannot read a long text like this one in...' as a formula"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedFormula parsed = buildTree(c.text, 0);
    EXPECT_FALSE(parsed.root);
    EXPECT_EQ(parsed.refusal, c.refusal);
    EXPECT_EQ(parsed.maxIndex, 0);
  }
}

TEST(BuildTree, RefusesTextsNestedTooDeeply) {
  const std::string proposition = "[1,0,1]";
  // One level for each of the kMaxFormulaNesting - 1 operators and one for the proposition reach
  // the limit exactly.
  const std::string deepest = std::string(kMaxFormulaNesting - 1, '!') + proposition;
  ModelChecker accepted(deepest);
  ASSERT_TRUE(accepted.accepted()) << accepted.refusal();
  const double value = 0.5;
  // 0.5 passes [1,0,1] and a `!` flips the verdict, so an even number of them leaves 1 and an odd
  // number, such as 999, gives 0.
  EXPECT_EQ(accepted.update(&value, 0), (kMaxFormulaNesting - 1) % 2 == 0 ? 1 : 0);

  // Parentheses leave no node in the tree but count as levels: kMaxFormulaNesting pairs and the
  // proposition are one too many.
  const std::string parentheses =
      std::string(kMaxFormulaNesting, '(') + proposition + std::string(kMaxFormulaNesting, ')');
  for (const std::string& text : {"!" + deepest, parentheses}) {
    const ParsedFormula parsed = buildTree(text, 0);
    EXPECT_FALSE(parsed.root);
    EXPECT_EQ(parsed.refusal, "formula is nested more than 1000 levels deep");
  }
}

// "(p)&(p)&...&(p)" with `terms` terms, the operators given in turn.
std::string chainOf(int terms, const std::string& operators) {
  // k starts at 1, so a chain begins with operators[1] when there are several: chainOf(3, "U&")
  // gives ([1,0,1])&([1,0,1])U([1,0,1]). `operators` must not be empty.
  std::string text = "([1,0,1])";
  for (int k = 1; k < terms; ++k) {
    text += operators[static_cast<std::size_t>(k) % operators.size()];
    text += "([1,0,1])";
  }
  return text;
}

TEST(BuildTree, CountsAnInfixChainAsOneLevelOfNesting) {
  const std::string flat = chainOf(999, "&");
  const ParsedFormula parsed = buildTree(flat, 0);
  ASSERT_TRUE(parsed.root) << parsed.refusal;
  // The chain groups to the right: its last operator holds the last two terms.
  const Node* node = parsed.root.get();
  int operators = 0;
  // A proposition has no right operand, so the walk stops at the last term.
  for (; node->getRight(); node = node->getRight()) ++operators;
  EXPECT_EQ(operators, 998);

  // A chain as deep in parentheses as its terms may stand: one level for
  // the whole text, one for a term, one for the term's own parentheses.
  const int around = kMaxFormulaNesting - 3;
  const std::string chain = chainOf(50, "&|~U");
  const std::string deepest = std::string(around, '(') + chain + std::string(around, ')');
  EXPECT_TRUE(buildTree(deepest, 0).root) << buildTree(deepest, 0).refusal;
  const std::string deeper = "(" + deepest + ")";
  EXPECT_EQ(buildTree(deeper, 0).refusal, "formula is nested more than 1000 levels deep");
}

TEST(BuildTree, RefusesTreesDeeperThanTheWalksMayRecurse) {
  // kMaxFormulaDepth + 1 terms have kMaxFormulaDepth operators, and grouping to the right puts
  // them one under another, so the tree is exactly at the limit. The nesting limit does not catch
  // such a text, as a chain is one level there.
  const std::string deepest = chainOf(kMaxFormulaDepth + 1, "U&");
  ModelChecker accepted(deepest);
  ASSERT_TRUE(accepted.accepted()) << accepted.refusal();
  const double value = 0.5;
  int verdict = -1;
  // The loop ends at the first decision; the third update carries the final-step flag.
  for (int step = 1; step <= 3 && verdict == -1; ++step) verdict = accepted.update(&value, step == 3);
  EXPECT_EQ(verdict, 1);

  const std::string depthRefusal =
      "formula is more than 4000 operators deep, counting each operator of an infix chain as one level";
  // The first text is one operator over the limit. The last stays under it in both parts, 500 G
  // and 3599 U, but the parts add up to 4099.
  for (const std::string& text : {chainOf(kMaxFormulaDepth + 2, "&"), chainOf(100000, "|"),
                                  std::string(500, 'G') + chainOf(3600, "U")}) {
    const ParsedFormula parsed = buildTree(text, 0);
    EXPECT_FALSE(parsed.root);
    EXPECT_EQ(parsed.refusal, depthRefusal);
  }
}

// Runs `work` on a thread with a stack of `bytes`; an overflow would crash.
template <class Work>
void onSmallStack(std::size_t bytes, Work& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  // pthread_create takes a plain function pointer, so the lambda captures nothing and gets `work`
  // through the void pointer.
  auto run = [](void* argument) -> void* {
    (*static_cast<Work*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
  // Joining before the return keeps `work` and what it refers to alive while the thread runs, and
  // makes its results visible to the caller.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// The deepest trees allowed, of operators whose evaluation recurses the most,
// parsed, evaluated over copies, duplicated, linked and destroyed within an
// eighth of a usual 8 MiB stack (under the address sanitizer, whose frames
// are several times larger, within the whole of it).
TEST(BuildTree, TheDeepestTreesAreCheckedWithinOneMebibyteOfStack) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr std::size_t kStack = 8u << 20;
#else
  constexpr std::size_t kStack = 1u << 20;
#endif
  const std::string texts[] = {chainOf(kMaxFormulaDepth + 1, "U"), chainOf(kMaxFormulaDepth + 1, "&"),
                               std::string(kMaxFormulaNesting - 1, 'G') + "[1,0,1]"};
  for (const std::string& text : texts) {
    // -2 is not a verdict, so it remains and fails the check below if the text is refused or the
    // thread does not start.
    int verdict = -2;
    // The checker lives inside the lambda, so that parsing, the updates and destruction run on the
    // small stack.
    auto check = [&text, &verdict]() {
      ModelChecker checker(text);
      const double value = 0.5;
      for (int step = 1; step <= 4 && checker.accepted(); ++step) verdict = checker.update(&value, step == 4);
    };
    onSmallStack(kStack, check);
    EXPECT_EQ(verdict, 1) << text.substr(0, 40);
  }
}

TEST(BuildTree, RefusesATextWithANulCharacter) {
  // Built from pieces, because a conversion from one literal would stop at the NUL. ([1,0,1]) has
  // 9 characters, which puts the NUL at position 10, counted from 1. The part before it is a
  // formula by itself, so a reader that stopped there would accept a different formula.
  const std::string text = std::string("([1,0,1])") + '\0' + "&([1,5,-1])";
  const ParsedFormula parsed = buildTree(text, 0);
  EXPECT_FALSE(parsed.root);
  EXPECT_EQ(parsed.refusal, "formula contains a NUL character at position 10");
  EXPECT_FALSE(ModelChecker(text).accepted());
}

// `balance` has one entry per character; `difference` is openings minus closings over the whole
// text.
struct BalanceCase {
  std::string text;
  std::vector<int> balance;
  int difference;
};

// A closing character lowers the count from the next position on, so in (a)&(b) the first ')'
// still has 1 and '&' has 0, which marks it as outside the parentheses. For ((x) the last entry is
// 2, as the final ')' is not yet counted, while the difference is 1. Other brackets are ignored:
// [{}] stays at 0.
TEST(BuildTree, CountsParenthesesWithTheCloseOnePositionLate) {
  const BalanceCase cases[] = {
      {"", {}, 0},
      {"(a)", {1, 1, 1}, 0},
      {"(a)&(b)", {1, 1, 1, 0, 1, 1, 1}, 0},
      {"((x)", {1, 2, 2, 2}, 1},
      {")(", {0, 0}, 0},
      {"[{}]))", {0, 0, 0, 0, 0, -1}, -2},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(getBal(c.text, '(', ')'), c.balance);
    EXPECT_EQ(isBalanced(c.text, '(', ')'), c.difference);
  }
}

}  // namespace
