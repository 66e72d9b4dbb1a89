/*
 * Checks the text describeFormula gives for a formula: how a dialect reads it, which parts it
 * ignores, or why it refuses it. The tests are tables of formula texts run through loops. The
 * longer descriptions are searched for chosen lines in order, while refusals and the step-length
 * cases are compared whole. The specified parser's refusals are taken from a ModelChecker built on
 * the same text, so the two must agree word for word.
 */
#include <gtest/gtest.h>

#include <string>

#include "formula/model_checker.h"
#include "formula/dialects/describe_formula.h"

namespace {

// A row may list only some of the description's lines: the U{3,8} row, for one, leaves out the
// opening "reads:" line.
struct Case {
  const char* text;
  Dialect dialect;
  std::vector<std::string> lines;  // each must appear, in this order
};

// The fatal assertion needs a void function and leaves only this helper, so the caller's loop
// still goes on to the next case.
void expectLines(const Case& c) {
  const std::string description = describeFormula(c.text, c.dialect);
  std::size_t from = 0;
  for (const std::string& line : c.lines) {
    // The added newline pins the end of the line, but its start is free: a line indented deeper
    // than expected still matches.
    const std::size_t at = description.find(line + "\n", from);
    ASSERT_NE(at, std::string::npos) << "missing line: " << line << "\nin:\n" << description;
    // Searching on from the end of the match enforces the order and keeps one piece of output from
    // serving two expected lines.
    from = at + line.size();
  }
}

TEST(DescribeFormula, ShowsTheTreeAndWhatTheSpecifiedParserIgnores) {
  // Positions count from 1: in F{60,100} the comma is the fifth character, and in [1,0,1]&[2,0,1]
  // the '&' is the eighth.
  const Case cases[] = {
      {"[1,0,1]&[2,0,1]", Dialect::specified,
       {"specified dialect reads: [1,0,1]", "  [1,0,1]   0 <= x1 <= 1",
        "ignored: '&[2,0,1]' at position 8: a text that starts with '[' and ends with ']' is read as one "
        "proposition, up to its first ']'"}},
      {"F{60,100}[1,0.5,-1]", Dialect::specified,
       {"specified dialect reads: F{60}([1,0.5,-1])", "  F{60}   eventually, up to step 60; at step 60 its "
                                                       "operand's verdict there is final, undecided included",
        "    [1,0.5,-1]   x1 >= 0.5 (no upper limit)",
        "ignored: ',100' at position 5: this dialect has no step windows: the bound is read as F{60}"}},
      {"G{5x}[1,0,1]", Dialect::specified,
       {"specified dialect reads: G{5}([1,0,1])",
        "ignored: 'x' at position 4: a bound is read as the whole number at its start, as G{5}"}},
      // An inner operator without a bound takes the enclosing one.
      {"F{20}(([8,0.95,-1])&(G[8,0,0.7]))", Dialect::specified,
       {"specified dialect reads: F{20}(([8,0.95,-1])&(G{20}([8,0,0.7])))", "    &   and: both sides at the same step",
        "      G{20}   always, up to step 20; at step 20 its operand's verdict there is final, undecided included "
        "(bound 20 of the enclosing operator)"}},
      {"(X[1,0,1])U[2,0,1]", Dialect::specified,
       {"specified dialect reads: (X([1,0,1]))U([2,0,1])", "  U   until, up to the final step",
        "    X   next: the operand at the next step; false at the final step"}},
      {"F{20}(([8,0.95,-1])&(G[8,0,0.7]))", Dialect::sound,
       {"sound dialect reads: F{20}(([8,0.95,-1])&(G([8,0,0.7])))",
        "  F{20}   eventually: the operand at some step t with s <= t <= 20",
        "      G   always: the operand at every step t with s <= t <= the final step"}},
      {"([1,0,1])U{3,8}(I{4}X[2,0,1])", Dialect::sound,
       {"  U{3,8}   until: the right side at some step t with max(s,3) <= t <= 8, and the left side at every step "
        "from s before t",
        "    I{4}   at step 4: the operand there; false if the run ends before",
        "      X   next: the operand at step s+1; false at the final step"}},
      {"[1,0,1]&[2,0,1]", Dialect::sound,
       {"sound dialect refuses the text: at position 1: the proposition before '&' must be in parentheses, as in "
        "([1,0,1])&..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    expectLines(c);
  }
}

// The default parser's own reason, as it gives it.
TEST(DescribeFormula, PassesOnTheSpecifiedRefusal) {
  for (const char* text : {"F{0}[1,0,1]", "(F[1,0,1])R([2,0,1])", ""}) {
    SCOPED_TRACE(text);
    const ModelChecker checker(text);
    // There is a reason to compare only if the checker refuses the text; an accepted one ends the
    // whole test here.
    ASSERT_FALSE(checker.accepted());
    EXPECT_EQ(describeFormula(text, Dialect::specified), "specified dialect refuses the text: " + checker.refusal() + "\n");
  }
}

// A text the specified parser reads in full has no "ignored:" line.
TEST(DescribeFormula, NamesNoIgnoredTextWhereThereIsNone) {
  // The space in "F{ 7}" and the empty braces of "G{}" must not be reported, unlike the 'x' of
  // "G{5x}" above.
  for (const char* text : {"([1,0,1])&([2,0,1])", "F{ 7}G{}[1,0,1]", "(F{3}[1,0,1])|(![2,0,1])"}) {
    SCOPED_TRACE(text);
    const std::string description = describeFormula(text, Dialect::specified);
    // Finding the prefix at position 0 proves the text was accepted; a refusal also lacks
    // "ignored:" and would pass the next check alone.
    EXPECT_EQ(description.rfind("specified dialect reads: ", 0), 0u) << description;
    EXPECT_EQ(description.find("ignored:"), std::string::npos) << description;
  }
}

}  // namespace

namespace {

// The stl dialect reads its intervals for the step length given, as a run of
// that step length does; without one, in whole time units.
TEST(DescribeFormula, ReadsStlIntervalsForTheStepLengthGiven) {
  struct StepCase {
    const char* text;
    std::optional<double> stepLength;
    const char* description;
  };
  // An interval's end must be a whole number of steps: 0.5 is one step of 0.5, but 3 is 1.5 steps
  // of 2, between 2 and 4.
  const StepCase cases[] = {
      {"always[0,0.5](x[1] > 2)", 0.5,
       "stl dialect reads: always[0,0.5](x[1] > 2)\n  (intervals read with a step length of 0.5)\n"},
      {"always[0,0.5](x[1] > 2)", std::nullopt,
       "stl dialect refuses the text: at position 10: the interval's end 0.5 is not a multiple of dt = 1: the "
       "nearest are 0 and 1\n"},
      {"always[0,3](x[1] > 2)", std::nullopt,
       "stl dialect reads: always[0,3](x[1] > 2)\n  (intervals read with a step length of 1; a run checks them "
       "against its own)\n"},
      {"eventually[0,3](x[1] > 2)", 2.0,
       "stl dialect refuses the text: at position 14: the interval's end 3 is not a multiple of dt = 2: the "
       "nearest are 2 and 4\n"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The whole text is compared here, so an extra or missing line fails too.
    EXPECT_EQ(describeFormula(c.text, Dialect::stl, nullptr, c.stepLength), c.description);
  }
}

}  // namespace
