/*
 * Checks the table of state names and the parsers and checkers that accept a name where a
 * proposition would have an index. The main method is comparison: one formula is written with
 * names and once more with indexes, and both must give the same tree, refusal and largest index,
 * or the same verdict after each update. sampleNames supplies the table for these comparisons, and
 * a fresh one is built for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/build_tree.h"
#include "formula/model_checker.h"
#include "formula/sound/sound_checker.h"
#include "formula/sound/strict_parser.h"
#include "formula/state_names.h"
#include "tree_text.h"

namespace {

// U is also an operator letter, so it shows whether a name in brackets is kept apart from the
// operator. U and _r2 share index 3: one state may have several names.
StateNames sampleNames() {
  StateNames names;
  names.add("RAS", 1);
  names.add("ERK_PP", 2);
  names.add("U", 3);
  names.add("_r2", 3);
  return names;
}

// A refused add leaves the table as it was: ERK_PP keeps index 2 after the attempt with 3. indexOf
// answers 0 for a name it does not hold, which cannot be mistaken for an index because add refuses
// 0. Lookup respects case, so erk_pp is not found.
TEST(StateNames, AcceptsOnlyNewIdentifiersForPositiveIndexes) {
  StateNames names;
  EXPECT_TRUE(names.add("ERK_PP", 2));
  EXPECT_TRUE(names.add("_x9", 1));
  EXPECT_FALSE(names.add("ERK_PP", 3));  // known already
  EXPECT_FALSE(names.add("9x", 1));
  EXPECT_FALSE(names.add("a-b", 1));
  EXPECT_FALSE(names.add("", 1));
  EXPECT_FALSE(names.add("ok", 0));
  EXPECT_EQ(names.indexOf("ERK_PP"), 2);
  EXPECT_EQ(names.indexOf("_x9"), 1);
  EXPECT_EQ(names.indexOf("erk_pp"), 0);
  EXPECT_EQ(names.indexOf("9x"), 0);
}

struct NamedCase {
  const char* named;
  const char* indexed;  // the same formula with indexes
};

TEST(StateNames, ANameBuildsTheTreeOfItsIndex) {
  const NamedCase cases[] = {
      {"F{20}[ERK_PP,0.9,-1]", "F{20}[2,0.9,-1]"},
      {"[ ERK_PP,0,1]", "[ 2,0,1]"},
      {"([RAS,0,1])U([ERK_PP,0,1])", "([1,0,1])U([2,0,1])"},
      // Operator characters inside a proposition's brackets never split.
      {"[RAS,0,1]&([U,0,1])", "[1,0,1]&([3,0,1])"},
      {"[ERK_PP,0,1]U[RAS,0,1]", "[2,0,1]U[1,0,1]"},
      {"G([_r2,0,1])|[RAS,0,1]", "G([3,0,1])|[1,0,1]"},
      {"(![RAS,0,1])R([ERK_PP,0,1])", "(![1,0,1])R([2,0,1])"},
  };
  const StateNames names = sampleNames();
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.named);
    const ParsedFormula named = buildTree(c.named, 0, &names);
    const ParsedFormula indexed = buildTree(c.indexed, 0, &names);
    EXPECT_EQ(named.refusal, indexed.refusal);
    // Stops the test when only one of the two has a tree, so the check of named.root below covers
    // both dereferences. Two refusals pass, provided their texts agree.
    ASSERT_EQ(static_cast<bool>(named.root), static_cast<bool>(indexed.root));
    if (named.root) {
      EXPECT_EQ(treeText(*named.root), treeText(*indexed.root));
    }
    EXPECT_EQ(named.maxIndex, indexed.maxIndex);
  }
}

// A text in which no "[" is followed, after any white space, by a letter or
// "_" holds no name, and parses exactly as without a table of names.
TEST(StateNames, TextsWithIndexesParseAsWithoutNames) {
  const char* const texts[] = {
      "([1,0,1])U([2,0,1])", "[1,0,1]&([2,0,1])", "[1,0,1]U[2,0,1]", "([1,0,1])R([2,0,1])",
      "[1,0,1][-U]&([2,0,1])", "[1,0,1][0U,1]&([2,0,1])", "(G[2,-inf,nan])U(F{3}[ 1,0x1p-3,1e999])",
      "[1,0,1", "[1 ,0,1]", "F{3[1,0,1]", "([1,0,1]&&[2,0,1])x", "[ERK_PP", "&[1,0,1]",
  };
  // The table is filled, U included, so a U between propositions must still be read as the
  // operator.
  const StateNames names = sampleNames();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const ParsedFormula without = buildTree(text, 0);
    const ParsedFormula with = buildTree(text, 0, &names);
    // Malformed texts such as [1,0,1 are in the list too, so the wording of a refusal must not
    // depend on whether a table was passed.
    EXPECT_EQ(with.refusal, without.refusal);
    ASSERT_EQ(static_cast<bool>(with.root), static_cast<bool>(without.root));
    if (with.root) {
      EXPECT_EQ(treeText(*with.root), treeText(*without.root));
    }
  }
}

TEST(StateNames, RefusesAnUnknownNameWithItsPosition) {
  const StateNames names = sampleNames();
  // The position is that of the name's first letter, counted from 1: F{20} takes 1 to 5,
  // ([RAS,0,1]) takes 6 to 16, & is 17, then ( and [ bring ERK_PQ to 20. The sound text below has
  // one more parenthesis in front, hence 21.
  const ParsedFormula parsed = buildTree("F{20}([RAS,0,1])&([ERK_PQ,0.9,-1])", 0, &names);
  EXPECT_FALSE(parsed.root);
  EXPECT_EQ(parsed.refusal, "unknown state name 'ERK_PQ' at position 20 (nearest: ERK_PP, RAS, _r2)");
  // The sound dialect reads names the same way and refuses them alike.
  EXPECT_EQ(sound::parseStrict("F{20}(([RAS,0,1])&([ERK_PQ,0.9,inf]))", &names).refusal,
            "unknown state name 'ERK_PQ' at position 21 (nearest: ERK_PP, RAS, _r2)");
  // With no table there is nothing to look a name up in, so the proposition counts as malformed
  // instead of holding an unknown name.
  EXPECT_EQ(buildTree("[RAS,0,1]", 0, nullptr).refusal, "malformed atomic proposition '[RAS,0,1]'");
}

// In the sound dialect too, a name gives the verdict of its index.
TEST(StateNames, TheSoundDialectReadsNamesAsIndexes) {
  const StateNames names = sampleNames();
  SoundChecker named("F{4}(([RAS,0,1])U[ERK_PP,0.9,inf])", &names);
  SoundChecker indexed("F{4}(([1,0,1])U[2,0.9,inf])");
  ASSERT_TRUE(named.accepted()) << named.refusal();
  const double steps[][2] = {{0.5, 0.1}, {0.7, 0.2}, {0.2, 0.95}, {0.3, 0.1}};
  // Both checkers get the same row in the same call order, and k == 3 sets the final-step flag on
  // the fourth and last row.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(named.update(steps[k], k == 3), indexed.update(steps[k], k == 3)) << k;
  EXPECT_EQ(SoundChecker("[RAS,0,1]").refusal(), "at position 2: expected a state index (a whole number from 1), found 'R'");
}

TEST(StateNames, ANameGivesTheVerdictOfItsIndex) {
  const StateNames names = sampleNames();
  ModelChecker named("F{4}(([RAS,0,1])U[ERK_PP,0.9,-1])", &names);
  ModelChecker indexed("F{4}(([1,0,1])U[2,0.9,-1])");
  ASSERT_TRUE(named.accepted()) << named.refusal();
  const double steps[][2] = {{0.5, 0.1}, {2, 0.2}, {0.5, 0.3}, {0.5, 0.95}};
  for (const auto& values : steps) {
    const int verdict = indexed.update(values, 0);
    EXPECT_EQ(named.update(values, 0), verdict);
  }
  // This row's second value, 0.1, is below the limit of 0.9, so the expected 1 rests on an earlier
  // row: the fourth, with 0.95, is the only one to reach it.
  EXPECT_EQ(named.update(steps[0], 1), 1);
}

}  // namespace
