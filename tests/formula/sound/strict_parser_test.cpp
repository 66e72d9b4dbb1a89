/*
 * Feeds formula texts to the strict parser and checks what it understood or why it refused.
 * Accepted texts go through describeFormula, whose first line shows the grouping the parser chose,
 * so a wrong grouping shows up as a different string. Refused texts and the recorded state index
 * are checked on the sound::Formula that parseStrict returns. The tests share no state, and the
 * table rows run under SCOPED_TRACE, so a failure names the text it came from.
 */
#include <gtest/gtest.h>

#include <string>

#include "formula/dialects/describe_formula.h"
#include "formula/sound/strict_parser.h"

namespace {

// The first line of the sound description: the formula fully parenthesised.
std::string readsAs(const std::string& text) {
  const std::string description = describeFormula(text, Dialect::sound);
  // A description without a line break also works: find then gives npos, and substr keeps the
  // whole text.
  return description.substr(0, description.find('\n'));
}

// A chain of one operator groups to the right, so three propositions joined by & read as a&(b&c).
// Spaces and surplus parentheses vanish, and a number comes back in its shortest usual form: 1e-3
// reads as 0.001.
TEST(StrictParser, ReadsEachFormAsItIsWritten) {
  struct Case {
    const char* text;
    const char* reads;
  };
  // The last row uses 2147483646, the largest bound accepted. The refusal table below holds
  // 2147483647, so the two rows together fix the limit from both sides.
  const Case cases[] = {
      {"[1,0,1]", "[1,0,1]"},
      {"  ( ( [1, 0 ,1] ) ) ", "[1,0,1]"},
      {"[3,0.5,-1]", "[3,0.5,-1]"},
      {"[3,-5,inf]", "[3,-5,inf]"},
      {"[3,-inf,1e-3]", "[3,-inf,0.001]"},
      {"([1,0,1])&[2,0,1]", "([1,0,1])&([2,0,1])"},
      {"([1,0,1])&([2,0,1])&([3,0,1])", "([1,0,1])&(([2,0,1])&([3,0,1]))"},
      {"([1,0,1])~([2,0,1])~[3,0,1]", "([1,0,1])~(([2,0,1])~([3,0,1]))"},
      {"(![1,0,1])&([2,0,1])", "(!([1,0,1]))&([2,0,1])"},
      {"!(([1,0,1])&([2,0,1]))", "!(([1,0,1])&([2,0,1]))"},
      {"F{20}(([8,0.97,-1])&(F{90}[8,0,0.7]))", "F{20}(([8,0.97,-1])&(F{90}([8,0,0.7])))"},
      {"F{60,100}[1,0,1]", "F{60,100}([1,0,1])"},
      {"G{ 5 , 9 }[1,0,1]", "G{5,9}([1,0,1])"},
      {"F G[1,0,1]", "F(G([1,0,1]))"},
      {"I{60}(G{100}[13,0,2])", "I{60}(G{100}([13,0,2]))"},
      {"X X [1,0,1]", "X(X([1,0,1]))"},
      {"([1,0,1])U{3,8}([2,0,1])", "([1,0,1])U{3,8}([2,0,1])"},
      {"([1,0,1])U[2,0,1]", "([1,0,1])U([2,0,1])"},
      {"F{2147483646}[1,0,1]", "F{2147483646}([1,0,1])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The fixed prefix is added here so that the table holds formulas only. The whole line is
    // compared, so extra text after the formula would fail the test.
    EXPECT_EQ(readsAs(c.text), std::string("sound dialect reads: ") + c.reads);
  }
}

// Positions in the reasons count characters from 1, spaces included. In
// ([1,0,1])&([2,0,1])|([3,0,1]) the first operand takes 1 to 9, the & is 10, the second operand
// takes 11 to 19, and the refused | is therefore at 20.
TEST(StrictParser, RefusesWhatCouldBeReadAnotherWay) {
  struct Case {
    // A std::string rather than a C string, because one row has a zero character inside the text.
    // Given its length of 9 it keeps the zero and the & after it; read as a C string it would end
    // after [1,0,1] and be a valid formula.
    std::string text;
    const char* refusal;  // the start of the reason
  };
  const Case cases[] = {
      {"", "formula is empty"},
      {"   ", "formula is empty"},
      {"[1,0,1]&[2,0,1]", "at position 1: the proposition before '&' must be in parentheses"},
      {"[1,0,1] x", "at position 9: expected an operator or the end, found 'x'"},
      {"[1,0,1])", "at position 8: ')' has no matching '('"},
      {"(a)", "at position 2: expected an operand, found 'a'"},
      {"!([1,0,1])&([2,0,1])", "at position 1: '!' applies to the next operand only, and '&' follows"},
      {"F{3}[1,0,1]|G{2}[2,0,1]", "at position 1: 'F' applies to the next operand only, and '|' follows"},
      {"F{3}([1,0,1])|([2,0,1])", "at position 1: 'F' applies to the next operand only"},
      {"([1,0,1])&([2,0,1])|([3,0,1])", "at position 20: '|' cannot follow another operator at the same level"},
      {"F{5x}[1,0,1]", "at position 4: a bound is a whole step number from 1, then ',' or '}', found 'x'"},
      {"F{2.9}[1,0,1]", "at position 4: a bound is a whole step number from 1, then ',' or '}', found '.'"},
      {"F{0}[1,0,1]", "at position 3: a bound must be at least 1"},
      {"F{-3}[1,0,1]", "at position 3: a bound is a whole step number from 1, found '-'"},
      {"F{}[1,0,1]", "at position 2: empty bound: write F without braces"},
      {"F{9,5}[1,0,1]", "at position 2: the window {9,5} is empty"},
      {"F{3[1,0,1]", "at position 4: a bound is a whole step number from 1, then ',' or '}', found '['"},
      {"F {3}[1,0,1]", "at position 3: a bound follows its letter directly"},
      {"F{2147483647}[1,0,1]", "at position 3: a bound must be at most 2147483646"},
      {"I[1,0,1]", "at position 2: 'I' needs a step in braces"},
      {"I{2,5}[1,0,1]", "at position 4: 'I' takes a single step, not a window"},
      {"X{2}[1,0,1]", "at position 2: 'X' takes no bound"},
      {"{3}[1,0,1]", "at position 1: a bound must follow F, G, I or U directly"},
      {"([1,0,1])R([2,0,1])", "at position 10: operator 'R' is not supported"},
      {"([1,0,1])&", "at position 11: expected an operand, found the end"},
      {"&([1,0,1])", "at position 1: expected an operand, found '&'"},
      {"([1,0,1]", "at position 9: expected ')' for the '(' at position 1, found the end"},
      {"()", "at position 2: expected an operand, found ')'"},
      {"[0,0,1]", "at position 2: a state index must be at least 1"},
      {"[-1,0,1]", "at position 2: expected a state index"},
      {"[2147483648,0,1]", "at position 2: the state index is too large"},
      {"[1 0,1]", "at position 4: expected ',' after the state index, found '0'"},
      {"[1,,1]", "at position 4: expected the lower limit (a number, or inf), found ','"},
      {"[1,nan,1]", "at position 4: expected the lower limit (a number, or inf), found 'n'"},
      {"[1,0x10,1]", "at position 5: expected ',' after the lower limit, found 'x'"},
      {"[1,1e999,2]", "at position 4: the lower limit is out of range"},
      {"[1,0,1e]", "at position 8: expected the digits of an exponent, found ']'"},
      {"[1,0,1", "at position 7: expected ']' after the upper limit, found the end"},
      {"[3,-5,-1]", "at position 7: an upper limit of -1 means no upper limit, so this range is ambiguous"},
      {"[1,2,1]", "at position 1: the lower limit exceeds the upper limit"},
      {"[1,0,1]\t", "at position 8: expected an operator or the end, found character code 9"},
      {std::string("[1,0,1]\0&", 9), "at position 8: expected an operator or the end, found character code 0"},
      {std::string(1001, '!') + "[1,0,1]", "formula is nested more than 1000 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const sound::Formula formula = sound::parseStrict(c.text);
    EXPECT_FALSE(formula.accepted());
    // Searching backwards from index 0 can match at the very start only, so the result is 0
    // exactly when the refusal begins with the expected text and npos otherwise. A row may thus
    // stop early, as the one for F{3}([1,0,1])|([2,0,1]) does after "the next operand only".
    EXPECT_EQ(formula.refusal.rfind(c.refusal, 0), 0u) << formula.refusal;
  }
}

TEST(StrictParser, RecordsTheLargestIndex) {
  // The larger index sits in the right operand and below an X, so it must be carried up through
  // both operators: the greater of 4 and 17 is 17.
  EXPECT_EQ(sound::parseStrict("([4,0,1])U(X[17,0,1])").maxIndex, 17);
  // 999 negations stay within the 1000 levels that the 1001 in the refusal table exceed, so the
  // parser has to reach the innermost proposition and record its index 2.
  EXPECT_EQ(sound::parseStrict(std::string(999, '!') + "[2,0,1]").maxIndex, 2);
}

}  // namespace
