// The model's tables: its default data fit it, and its name table has one
// name per state and per parameter, each state name an identifier a formula
// can use, none twice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data_file.h"
#include "formula/state_names.h"
#include "models/model.h"

namespace {

int countNames(const char* const* names) {
  int n = 0;
  while (names[n] != nullptr) ++n;
  return n;
}

TEST(ModelTables, DefaultDataFitsTheModel) {
  EXPECT_EQ(support::loadDataFile(PARAMS_FILE).size(), static_cast<std::size_t>(PARAM_COUNT));
  EXPECT_EQ(support::loadDataFile(START_FILE).size(), static_cast<std::size_t>(STATE_COUNT));
}

TEST(ModelTables, OneNamePerStateAndParameter) {
  EXPECT_EQ(countNames(STATE_NAMES), STATE_COUNT);
  EXPECT_EQ(countNames(PARAM_NAMES), PARAM_COUNT);
}

TEST(ModelTables, StateNamesAreDistinctIdentifiers) {
  std::set<std::string> seen;
  for (int i = 0; STATE_NAMES[i] != nullptr; ++i) {
    EXPECT_TRUE(StateNames::isIdentifier(STATE_NAMES[i])) << "state " << i + 1 << " '" << STATE_NAMES[i] << "'";
    EXPECT_TRUE(seen.insert(STATE_NAMES[i]).second) << "state " << i + 1 << " '" << STATE_NAMES[i] << "' again";
  }
  std::set<std::string> params;
  for (int j = 0; PARAM_NAMES[j] != nullptr; ++j) {
    EXPECT_TRUE(params.insert(PARAM_NAMES[j]).second) << "parameter " << j + 1 << " '" << PARAM_NAMES[j] << "' again";
  }
}

}  // namespace
