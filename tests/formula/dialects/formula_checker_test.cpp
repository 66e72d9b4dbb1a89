#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/dialects/formula_checker.h"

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

// A fresh copy checks as a new reading of the text does, also when made from
// a checker that has been updated, and copies share nothing.
TEST(FormulaChecker, FreshCopiesCheckAsANewReading) {
  const char* formulas[] = {"F{4}(G{2}[1,0.5,-1])", "([1,0,2])U([1,0.8,-1])", "G{3}[1,0,0.6]", "[1,0,1]&[2,0,1]"};
  const std::vector<double> trace = {0.7, 0.9, 0.4, 0.95, 0.85, 0.3};
  for (Dialect dialect : {Dialect::specified, Dialect::sound}) {
    for (const char* text : formulas) {
      SCOPED_TRACE(std::string(text) + (dialect == Dialect::sound ? " (sound)" : " (specified)"));
      FormulaChecker prototype(text, dialect);
      FormulaChecker beforeUpdates = prototype.fresh();
      prototype.update(&trace[0], 0);
      prototype.update(&trace[1], 0);
      FormulaChecker afterUpdates = prototype.fresh();
      FormulaChecker reading(text, dialect);
      EXPECT_EQ(afterUpdates.accepted(), reading.accepted());
      EXPECT_EQ(afterUpdates.refusal(), reading.refusal());
      EXPECT_EQ(afterUpdates.maxIndex(), reading.maxIndex());
      for (std::size_t k = 0; k < trace.size(); ++k) {
        const int last = k + 1 == trace.size() ? 1 : 0;
        const int expected = reading.update(&trace[k], last);
        EXPECT_EQ(beforeUpdates.update(&trace[k], last), expected) << "update " << k + 1;
        EXPECT_EQ(afterUpdates.update(&trace[k], last), expected) << "update " << k + 1;
      }
    }
  }
}

}  // namespace
