#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/sound/formula_checker.h"

namespace {

// The same text in both dialects, where their readings differ.
TEST(FormulaChecker, ChecksInTheChosenDialect) {
  struct Case {
    const char* formula;
    Dialect dialect;
    std::vector<double> trace;  // element 1 per step; the last carries the final-step flag
    std::vector<int> verdicts;
  };
  const Case cases[] = {
      // The specified dialect reads F{2,3} as F{2}; the sound one as steps 2 to 3.
      {"F{2,3}[1,0.5,-1]", Dialect::specified, {0.9, 0.1, 0.1}, {1, 1, 1}},
      {"F{2,3}[1,0.5,-1]", Dialect::sound, {0.9, 0.1, 0.1}, {-1, -1, 0}},
      // At its step, the specified I keeps its operand's -1 for good.
      {"I{2}(G{3}[1,0,2])", Dialect::specified, {1, 1, 1}, {-1, -1, -1}},
      {"I{2}(G{3}[1,0,2])", Dialect::sound, {1, 1, 1}, {-1, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formula) + (c.dialect == Dialect::sound ? " (sound)" : " (specified)"));
    FormulaChecker checker(c.formula, c.dialect);
    ASSERT_TRUE(checker.accepted()) << checker.refusal();
    EXPECT_EQ(checker.maxIndex(), 1);
    for (std::size_t k = 0; k < c.trace.size(); ++k) {
      EXPECT_EQ(checker.update(&c.trace[k], k + 1 == c.trace.size() ? 1 : 0), c.verdicts[k]) << "update " << k + 1;
    }
  }
}

TEST(FormulaChecker, RefusesAsTheChosenDialectDoes) {
  const FormulaChecker specified("[1,0,1]&[2,0,1]", Dialect::specified);
  EXPECT_TRUE(specified.accepted());
  EXPECT_EQ(specified.maxIndex(), 1);
  const FormulaChecker sound("[1,0,1]&[2,0,1]", Dialect::sound);
  EXPECT_FALSE(sound.accepted());
  EXPECT_EQ(sound.refusal().rfind("at position 1: the proposition before '&'", 0), 0u) << sound.refusal();
}

}  // namespace
