#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formula/stl/comparison_code.h"
#include "formula/stl/predicate_value.h"
#include "formula/stl/stl_parser.h"

// The checker's laid-out comparisons against the plain evaluation of both
// sides' postfix programs: the same key, bit for bit, for every shape a
// side can take (a leaf, a op b, abs(a op b), any other program), on the
// full state vector and on a row of the states read, at values that meet
// exactly, NaN, infinities and signed zeros.

namespace {

TEST(ComparisonCode, KeysEqualThePlainEvaluationOfBothSides) {
  const char* const comparisons[] = {
      "x[1] > 0.5",
      "x[2] < x[3] + 1",
      "x[3] * 2 >= x[1] / x[2]",
      "abs(x[1] - x[3]) < 0.5",
      "abs(x[2] + 1) <= abs(x[1] * x[3])",
      "abs(x[2] / x[1]) > x[3] - x[1]",
      "abs(x[1]) >= 1",
      "-x[1] + abs(x[2] - 3) / 2 <= (x[1] + 1) * 2",
      "2*x[1] + x[2] > abs(abs(x[3]) - 1)",
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double pool[] = {0, -0.0, 0.5, 1, -1, 1.5, 3, inf, -inf, std::nan("")};
  std::mt19937 random(22);
  for (const char* text : comparisons) {
    SCOPED_TRACE(text);
    const stl::CompiledFormula formula = stl::compileStl(text, nullptr, 3, 1.0);
    ASSERT_TRUE(formula->accepted()) << formula->refusal;
    ASSERT_EQ(formula->predicates.size(), 1u);
    const stl::Predicate& predicate = formula->predicates.front();
    const stl::ComparisonCode onStates(predicate);
    // A row of states 3, 1, 2 (0-based 2, 0, 1), as a checker's row of the states read may be.
    const stl::ComparisonCode onRow(predicate, [](int index) { return (index + 1) % 3; });
    std::vector<double> stack(static_cast<std::size_t>(formula->stackDepth));
    for (int draw = 0; draw < 2000; ++draw) {
      const double state[] = {pool[random() % 10], pool[random() % 10], pool[random() % 10]};
      const double row[] = {state[2], state[0], state[1]};
      const double left = stl::expressionValue(predicate.left, state, stack.data());
      const double right = stl::expressionValue(predicate.right, state, stack.data());
      const stl::Key expected = stl::sidesKey(left, right, predicate.comparison);
      ASSERT_EQ(onStates.key(state, stack.data()), expected) << state[0] << " " << state[1] << " " << state[2];
      ASSERT_EQ(onRow.key(row, stack.data()), expected) << state[0] << " " << state[1] << " " << state[2];
    }
  }
}

}  // namespace
