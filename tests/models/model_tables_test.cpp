// What holds for every model, whether its facts are written out or not: its
// default data fit it; its name table has one name per state and per
// parameter, each state name an identifier a formula can use, none twice;
// and odefun is a pure function of state and parameters that allocates
// nothing (generated models included).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "data_file.h"
#include "formula/state_names.h"
#include "model_support.h"
#include "models/chosen_model.h"
#include "solver/sundials_handles.h"

// Counts every allocation of this test program, so that a test can see
// whether odefun allocates.
namespace {
std::size_t allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The non-throwing form too: left to the run-time library (or a sanitizer's
// own), it would hand out memory that the delete above does not own.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(ModelTables, DefaultDataFitsTheModel) {
  EXPECT_EQ(support::loadDataFile(PARAMS_FILE).size(), static_cast<std::size_t>(chosenModel().paramCount));
  EXPECT_EQ(support::loadDataFile(START_FILE).size(), static_cast<std::size_t>(chosenModel().stateCount));
}

TEST(ModelTables, OneNamePerStateAndParameter) {
  EXPECT_EQ(chosenModel().stateNames.size(), static_cast<std::size_t>(chosenModel().stateCount));
  EXPECT_EQ(chosenModel().paramNames.size(), static_cast<std::size_t>(chosenModel().paramCount));
}

// The model's value carries its default data exactly as the data files give it.
TEST(ModelTables, TheValueCarriesTheDefaultData) {
  EXPECT_EQ(chosenModel().defaultParams, support::loadDataFile(PARAMS_FILE));
  EXPECT_EQ(chosenModel().defaultX0, support::loadDataFile(START_FILE));
}

TEST(ModelTables, StateNamesAreDistinctIdentifiers) {
  std::set<std::string> seen;
  const std::vector<std::string>& states = chosenModel().stateNames;
  for (std::size_t i = 0; i < states.size(); ++i) {
    EXPECT_TRUE(StateNames::isIdentifier(states[i])) << "state " << i + 1 << " '" << states[i] << "'";
    EXPECT_TRUE(seen.insert(states[i]).second) << "state " << i + 1 << " '" << states[i] << "' again";
  }
  std::set<std::string> params;
  const std::vector<std::string>& paramNames = chosenModel().paramNames;
  for (std::size_t j = 0; j < paramNames.size(); ++j) {
    EXPECT_TRUE(params.insert(paramNames[j]).second) << "parameter " << j + 1 << " '" << paramNames[j] << "' again";
  }
}

// The same state and parameters give the same bits, whatever t (for a
// model that does not read its time) and whatever was evaluated before, and
// the result is 0.
TEST(ModelTables, OdefunIsPureAndAllocatesNothing) {
  const std::vector<odetest::Point> points = odetest::samplePoints({1, 2});
  const odetest::Values first = odetest::evaluate(points[0].x, points[0].p, 0.0);
  odetest::evaluate(points[1].x, points[1].p, 3.0);
  for (double t : {0.0, 7.5, -1e9}) {
    int result = -1;
    const odetest::Values again =
        odetest::evaluate(points[0].x, points[0].p, chosenModel().readsTime ? 0.0 : t, &result);
    EXPECT_EQ(result, 0);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(odetest::sameBits(again[i], first[i])) << "dx" << i + 1;
  }

  solver::Context context = solver::makeContext();
  odetest::Values state(points[0].x), slope(state.size()), params(points[0].p);
  solver::Vector y(N_VMake_Serial(static_cast<sunindextype>(state.size()), state.data(), context.get()));
  solver::Vector ydot(N_VMake_Serial(static_cast<sunindextype>(slope.size()), slope.data(), context.get()));
  const std::size_t before = allocationCount;
  for (int k = 0; k < 100; ++k) chosenModel().rhs(0.0, y.get(), ydot.get(), params.data());
  EXPECT_EQ(allocationCount, before);
}

}  // namespace
