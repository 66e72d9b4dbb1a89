/*
 * Pins down what the formula compiler accepts, how it groups and folds what it reads, and the
 * exact wording of its refusals. Tables of texts go through compileStl: accepted ones are checked
 * by their compiled text and their horizon, refused ones by the whole refusal message. Separate
 * tests vary the step size, the state count and the name table, and probe the nesting limit. The
 * two large tables share one set of state names, so the indexes and the nearest-name suggestions
 * they expect depend on that set.
 */
#include <gtest/gtest.h>

#include <string>

#include "compiled_text.h"
#include "formula/state_names.h"
#include "formula/stl/stl_parser.h"

namespace {

// Indexes start at 1 because of the pre-increment, so A is x6 and B is x7 in the compiled texts.
// Adding or reordering names shifts those numbers and can change the suggestions in the refusals.
StateNames modelNames() {
  StateNames names;
  int index = 0;
  for (const char* name : {"RAS", "ERK", "ERK_PP", "PX", "PY", "A", "B"}) names.add(name, ++index);
  return names;
}

// Interval ends are written in steps, not in time: with dt = 0.1, always[0,50] compiles to
// always[0,500].
struct Accepted {
  const char* text;
  double dt;
  const char* compiled;  // as compiledText writes it
  // Counts the steps needed after the time of reading. Nested windows ahead add up, and a past
  // window takes off its start: always[0,4](once[1,2](eventually[0,3] A > 0)) needs 4 - 1 + 3 = 6.
  // A past operator read at time zero gives 0, even when its window reaches back to inf.
  long long horizon;     // -1: to the end of the run
};

TEST(StlParser, AcceptsAndGroupsAsDocumented) {
  // The compiled text is fully parenthesised, which shows the grouping. Comparisons bind tightest,
  // then not and the prefix temporal operators, then and, then or: "always[0,5] A > 1 and B > 0"
  // closes the always before the and. Repeated and groups to the left, while implies groups to the
  // right and is rewritten as (not a) or b. The interval [0.3,0.6] with dt = 0.1 needs rounding to
  // the nearest step, since 0.3 / 0.1 falls just under 3 in floating point and truncation would
  // give 2.
  const Accepted cases[] = {
      {"always[0,50](ERK_PP >= 0.5)", 0.1, "(always[0,500] (x3 >= 0.5))", 500},
      {"eventually[10,20](PX > 2*PY)", 1, "(eventually[10,20] (x4 > (2 * x5)))", 20},
      {"(A > 1) until[0,30] (B < 0.2)", 0.5, "((x6 > 1) until[0,60] (x7 < 0.2))", 60},
      {"x[1] > 1 until[1,2] x[2] < 0", 1, "((x1 > 1) until[1,2] (x2 < 0))", 2},
      {"not A > 1 and B < 2", 1, "((not (x6 > 1)) and (x7 < 2))", 0},
      {"A > 1 or B > 1 and A < 3", 1, "((x6 > 1) or ((x7 > 1) and (x6 < 3)))", 0},
      {"A > 1 and B > 1 and A < 3", 1, "(((x6 > 1) and (x7 > 1)) and (x6 < 3))", 0},
      {"A > 1 implies B > 1 implies A < 3", 1, "((not (x6 > 1)) or ((not (x7 > 1)) or (x6 < 3)))", 0},
      {"always[0,5] A > 1 and B > 0", 1, "((always[0,5] (x6 > 1)) and (x7 > 0))", 5},
      {"always A > 0", 1, "(always[0,inf] (x6 > 0))", -1},
      {"eventually[2,inf](A>0)", 1, "(eventually[2,inf] (x6 > 0))", -1},
      {"always[0,3](eventually[0,2] A > 0)", 1, "(always[0,3] (eventually[0,2] (x6 > 0)))", 5},
      {"(A > 0) until[0,3] eventually[0,2] B > 0", 1, "((x6 > 0) until[0,3] (eventually[0,2] (x7 > 0)))", 5},
      {"-x[1] + abs(x[2] - 3) / 2 <= (x[1] + 1) * 2", 1, "(((-x1) + (abs((x2 - 3)) / 2)) <= ((x1 + 1) * 2))", 0},
      {"((A + B)) > 2", 1, "((x6 + x7) > 2)", 0},
      {" \tx[ 7 ]\n>=\r-.5e1 ", 1, "(x7 >= -5)", 0},
      // Constants are folded with the operations evaluation would do.
      {"x[1] > -(2 - 0.5) * 4 + abs(-3)", 1, "(x1 > -3)", 0},
      {"x[1] * (0.1 + 0.2) > 1 / 3", 1, "((x1 * 0.3) > 0.333333333333333)", 0},
      {"always[0.3,0.6](A >= 0)", 0.1, "(always[3,6] (x6 >= 0))", 6},
      {"x [2] > 0", 1, "(x2 > 0)", 0},
      // The past operators look back from the time they are read at.
      {"once[0,2](A > 0)", 1, "(once[0,2] (x6 > 0))", 0},
      {"historically[1,inf](A > 0)", 1, "(historically[1,inf] (x6 > 0))", 0},
      {"(A > 0) since[0,3] B > 0", 1, "((x6 > 0) since[0,3] (x7 > 0))", 0},
      {"always[0,4](once[1,2](eventually[0,3] A > 0))", 1, "(always[0,4] (once[1,2] (eventually[0,3] (x6 > 0))))", 6},
  };
  const StateNames names = modelNames();
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    const stl::CompiledFormula formula = stl::compileStl(c.text, &names, 7, c.dt);
    ASSERT_TRUE(formula->accepted()) << formula->refusal;
    EXPECT_EQ(compiledText(*formula), c.compiled);
    // The table's -1 only stands in for kUnbounded here; the compiler itself is expected to return
    // kUnbounded.
    EXPECT_EQ(formula->horizon(), c.horizon < 0 ? stl::kUnbounded : c.horizon);
  }
}

// The message is compared in full, so a change of wording in the compiler has to be made here too.
struct Refused {
  const char* text;
  const char* reason;  // the whole refusal
};

TEST(StlParser, RefusesWithPositionAndRemedy) {
  // Positions count characters from 1: in "always[0,0.25](A > 0)" the bracket is the 7th and 0.25
  // starts at the 10th. An error at the end of the text points one past it, so "(A > 1", six
  // characters long, is refused at position 7.
  const Refused cases[] = {
      {"", "formula is empty"},
      {"   ", "formula is empty"},
      {"always[0,0.25](A > 0)", "at position 10: the interval's end 0.25 is not a multiple of dt = 0.1: the nearest "
                                "are 0.2 and 0.3"},
      {"always[0.05,1](A > 0)", "at position 8: the interval's start 0.05 is not a multiple of dt = 0.1: the nearest "
                                "are 0 and 0.1"},
      {"ERK_P > 1", "unknown state name 'ERK_P' at position 1 (nearest: ERK_PP, ERK, RAS)"},
      {"A > 1 and ERK_PQ < 2", "unknown state name 'ERK_PQ' at position 11 (nearest: ERK_PP, ERK, PX)"},
      {"Always(A > 1)", "at position 1: unknown state name 'Always': keywords are lower case, did you mean 'always'?"},
      {"x[8] > 1", "at position 3: state index 8: the model's states are 1 to 7"},
      {"x[0] > 1", "at position 3: state index 0: the model's states are 1 to 7"},
      {"x[99999999999999999] > 1", "at position 3: state index too large: the model's states are 1 to 7"},
      {"1 < A < 2", "at position 7: comparisons do not chain: write 1 < x and x < 2 for 1 < x < 2"},
      {"A > 1 until B > 1 until A > 2", "at position 19: 'until' after 'until' at position 7: put one of them with "
                                        "its operands in parentheses"},
      {"A + 1", "at position 1: expected a formula, such as a comparison (x[1] > 0.5), found a number"},
      {"always(A)", "at position 7: expected a formula, such as a comparison (x[1] > 0.5), found a number"},
      {"(A > 1) + 2 > 0", "at position 1: expected a number before '+', found a formula"},
      {"abs(A > 1) > 0", "at position 5: expected a number inside abs(...), found a formula"},
      {"always [0,5](A > 0)", "at position 8: an interval follows its keyword directly: write always[...]"},
      {"always[5,2](A > 0)", "at position 7: the interval [5,2] is empty: its start comes after its end"},
      {"always[-1,2](A > 0)", "at position 8: the interval's start must be at least 0: intervals look ahead"},
      {"once[-1,2](A > 0)", "at position 6: the interval's start must be at least 0: intervals look back"},
      {"A > 1 since B > 1 until A > 2", "at position 19: 'until' after 'since' at position 7: put one of them with "
                                        "its operands in parentheses"},
      {"always[inf,inf](A > 0)", "at position 8: an interval cannot start at inf"},
      {"always[0,5e9](A > 0)", "at position 10: the interval's end 5000000000 is more than 2147483647 steps of dt "
                               "= 1"},
      {"A == 1", "at position 3: '=', '==' and '!=' are not comparisons here: a state is never exactly equal in a "
                 "useful way; write a range, as in x[1] >= 1 and x[1] <= 2"},
      {"A > 1 && B > 1", "at position 7: '&' is not an operator here: write and, or, not, implies"},
      {"!(A > 1)", "at position 1: '!' is not an operator here: write and, or, not, implies"},
      {"(A > 1", "at position 7: expected ')' for the '(' at position 1, found the end"},
      {"A > 1)", "at position 6: ')' has no matching '('"},
      {"2A > 1", "at position 2: a number must not run into a name: put an operator between them, as in 2*x[1]"},
      {"A > 1e999", "at position 5: the number '1e999' is out of range"},
      {"A > 1e", "at position 7: expected the digits of an exponent, found the end"},
      {"A > inf", "at position 5: inf can only end an interval, as in always[0,inf]"},
      {"A > and", "at position 5: expected a number, a state or '(', found the keyword 'and'"},
      {"A > 1 and", "at position 10: expected a number, a state or '(', found the end"},
      {"A > 1 @", "at position 7: expected an operator or the end, found '@'"},
      {"A > \x01", "at position 5: expected a number, a state or '(', found character code 1"},
  };
  const StateNames names = modelNames();
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.text);
    // A text containing "0." is compiled with dt = 0.1 and the others with dt = 1. This lets 0.25
    // fall between two steps, at 2.5, while 5e9 stays 5000000000 steps, over the limit of
    // 2147483647. A new case with "0." in its text gets dt = 0.1 as well, which matters if its
    // message quotes dt.
    const double dt = std::string(c.text).find("0.") != std::string::npos ? 0.1 : 1;
    const stl::CompiledFormula formula = stl::compileStl(c.text, &names, 7, dt);
    EXPECT_FALSE(formula->accepted());
    EXPECT_EQ(formula->refusal, c.reason);
  }
}

// These refusals come from the arguments beside the text, so each case carries its own names,
// state count and dt.
TEST(StlParser, RefusesWhatTheRunCannotGive) {
  const StateNames names = modelNames();
  struct Case {
    const StateNames* names;
    int stateCount;
    double dt;
    const char* text;
    const char* reason;
  };
  // NaN needs its own case because it compares false with everything, so a plain test for dt <= 0
  // would let it through. With six states the name B is still found in the table, but its index 7
  // lies outside the model. A null name table still allows states by index, as the nesting test
  // below relies on.
  const Case cases[] = {
      {&names, 7, 0, "A > 1", "dt must be a positive finite number (got 0)"},
      {&names, 7, -1, "A > 1", "dt must be a positive finite number (got -1)"},
      {&names, 7, std::numeric_limits<double>::quiet_NaN(), "A > 1", "dt must be a positive finite number (got nan)"},
      {&names, 0, 1, "x[1] > 1", "the model must have at least one state"},
      {&names, 6, 1, "B > 1", "at position 1: state B is state 7 but the model has 6"},
      {nullptr, 7, 1, "B > 1", "at position 1: unknown state name 'B': no state names are known, give states by "
                               "index as x[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const stl::CompiledFormula formula = stl::compileStl(c.text, c.names, c.stateCount, c.dt);
    EXPECT_FALSE(formula->accepted());
    EXPECT_EQ(formula->refusal, c.reason);
  }
}

// The messages spell out 1000, so changing kMaxNesting means changing them as well.
TEST(StlParser, RefusesNestingDeeperThanItsLimitAndAcceptsItsLimit) {
  const auto nested = [](int levels) {
    std::string text;
    for (int k = 0; k < levels; ++k) text += "not ";
    return text + "x[1] > 0";
  };
  const stl::CompiledFormula deep = stl::compileStl(nested(stl::kMaxNesting + 1), nullptr, 1, 1);
  EXPECT_EQ(deep->refusal, "formula is nested more than 1000 levels deep");
  // Parentheses count as levels too, although they leave no trace in the compiled formula.
  const stl::CompiledFormula parenthesised =
      stl::compileStl(std::string(5000, '(') + "x[1] > 0" + std::string(5000, ')'), nullptr, 1, 1);
  EXPECT_EQ(parenthesised->refusal, "formula is nested more than 1000 levels deep");
  // The comparison itself takes three levels: the whole formula, its
  // operand and its signed value.
  EXPECT_TRUE(stl::compileStl(nested(stl::kMaxNesting - 3), nullptr, 1, 1)->accepted());
}

}  // namespace
