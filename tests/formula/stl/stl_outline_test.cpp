/*
 * Compiles each formula of a table, takes the outline of the result and compares it with the
 * expected states, bands and time spans. Order counts as well as content, since the lists are
 * compared element by element. A refused formula ends the test before its outline is taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/state_names.h"
#include "formula/stl/stl_outline.h"
#include "formula/stl/stl_parser.h"

namespace {

const double inf = INFINITY;

// Times are in the formula's own unit, not in steps: with dt = 2, always[0,10] still ends at 10,
// not at 5.
struct SpanCase {
  std::string name;
  double first;
  double last;
};

// States are listed in ascending order, bands in the order of the text: "0.2 > x[3] and 1 <= A"
// gives states 1 and 3, but the band on 3 comes first. A comparison between states, such as A >
// 2*B, gives no band.
struct Case {
  const char* text;
  double dt;
  std::vector<int> states;
  std::vector<stl::Band> bands;
  std::vector<SpanCase> spans;
};

TEST(StlOutline, StatesBandsAndSpansOfTheFormulaReadAtTimeZero) {
  const Case cases[] = {
      {"always[0,50](B >= 0.5)", 0.5, {2}, {{2, 0.5, inf, false}}, {{"always[0,50]", 0, 50}}},
      {"eventually[10,20](A > 2*B)", 1, {1, 2}, {}, {{"eventually[10,20]", 10, 20}}},
      {"0.2 > x[3] and 1 <= A", 1, {1, 3}, {{3, -inf, 0.2, false}, {1, 1, inf, false}}, {}},
      {"not (A < -1 + 3)", 1, {1}, {{1, -inf, 2, true}}, {}},
      // Nested windows add up: the inner operator is read at 0..5.
      {"eventually[0,5](always[10,20] A > 1)", 1, {1}, {{1, 1, inf, false}},
       {{"eventually[0,5]", 0, 5}, {"always[10,20]", 10, 25}}},
      // until reads its first operand from now, its second in its window.
      {"always[0,10]((A > 1) until[2,4] (C < 3))", 2, {1, 3}, {{1, 1, inf, false}, {3, -inf, 3, false}},
       {{"always[0,10]", 0, 10}, {"until[2,4]", 2, 14}}},
      {"eventually[2,inf](A > 0) or always x[2] < 1", 1, {1, 2}, {{1, 0, inf, false}, {2, -inf, 1, false}},
       {{"eventually[2,inf]", 2, inf}, {"always[0,inf]", 0, inf}}},
      {"always[1,2](abs(A - B) <= 0.1)", 1, {1, 2}, {}, {{"always[1,2]", 1, 2}}},
  };
  StateNames names;
  names.add("A", 1);
  names.add("B", 2);
  names.add("C", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const stl::CompiledFormula formula = stl::compileStl(c.text, &names, 3, c.dt);
    ASSERT_TRUE(formula->accepted()) << formula->refusal;
    const stl::Outline outline = stl::outlineOf(*formula);
    EXPECT_EQ(outline.states, c.states);
    // The sizes must match first, because the loop indexes both lists by the expected count.
    ASSERT_EQ(outline.bands.size(), c.bands.size());
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
      EXPECT_EQ(outline.bands[i].state, c.bands[i].state);
      EXPECT_EQ(outline.bands[i].low, c.bands[i].low);
      EXPECT_EQ(outline.bands[i].high, c.bands[i].high);
      EXPECT_EQ(outline.bands[i].negated, c.bands[i].negated);
    }
    ASSERT_EQ(outline.spans.size(), c.spans.size());
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
      EXPECT_EQ(outline.spans[i].name, c.spans[i].name);
      EXPECT_EQ(outline.spans[i].first, c.spans[i].first);
      EXPECT_EQ(outline.spans[i].last, c.spans[i].last);
    }
  }
}

}  // namespace
