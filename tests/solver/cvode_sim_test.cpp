// cvode_sim: rows, failure counts, set-up errors and what a call leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "models/chosen_model.h"
#include "solver/cvode_sim.h"
#include "system_model.h"

namespace {

// Makes nothrow array allocations fail while set, to reach the driver's
// allocation failure. The default behaviour otherwise.
bool nothrowArraysFail = false;

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (nothrowArraysFail) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

const auto n = static_cast<std::size_t>(chosenModel().stateCount);

// out starts filled with guard so that untouched places show.
constexpr double guard = -12345.0;

struct Simulation {
  int failures = 0;
  solver::SolveFailure firstFailure;
  std::string setupError;   // what() of the set-up error, if one was thrown
  std::vector<double> out;  // count rows of chosenModel().stateCount values, then one guard row
  bool inputsUnchanged = false;  // grid, start and params as they were before the call
};

Simulation simulate(models::OdeFunction rhs, const std::vector<double>& grid, int count,
                    const std::vector<double>& start, const std::vector<double>& params) {
  const models::Model model = support::systemModel(rhs, static_cast<int>(n), static_cast<int>(params.size()));
  Simulation s;
  const std::vector<double> gridCopy(grid), startCopy(start), paramsCopy(params);
  s.out.assign(n * static_cast<std::size_t>(std::max(count, 1) + 1), guard);
  try {
    s.failures = cvode_sim(gridCopy.data(), count, startCopy.data(), paramsCopy.data(), model, s.out.data(),
                           &s.firstFailure);
  } catch (const solver::SetupError& e) {
    s.setupError = e.what();
  }
  s.inputsUnchanged = gridCopy == grid && startCopy == start && paramsCopy == params;
  return s;
}

// Every state decays at the rate params[0]: y(t) = y(0) exp(-params[0] t).
int decay(sunrealtype, N_Vector y, N_Vector ydot, void* user_data) {
  const double rate = *static_cast<const double*>(user_data);
  for (std::size_t i = 0; i < n; ++i) NV_DATA_S(ydot)[i] = -rate * NV_DATA_S(y)[i];
  return 0;
}

// decay, until the solver asks beyond t = 0.5; then an unrecoverable failure.
int decayFailingAfterHalf(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data) {
  decay(t, y, ydot, user_data);
  return t > 0.5 ? -1 : 0;
}

std::vector<double> start() {
  std::vector<double> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = 1.0 + 0.5 * static_cast<double>(i);
  return s;
}

const std::vector<double> decayRate{0.7};

std::vector<double> rowOf(const Simulation& s, int r) {
  const auto begin = s.out.begin() + static_cast<std::ptrdiff_t>(n) * r;
  return {begin, begin + static_cast<std::ptrdiff_t>(n)};
}

std::vector<double> decayed(const std::vector<double>& from, double t) {
  std::vector<double> to(from);
  for (double& v : to) v *= std::exp(-decayRate[0] * t);
  return to;
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                double relative) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i], expected[i], relative * std::fabs(expected[i])) << "state " << i + 1;
  }
}

TEST(CvodeSim, RowZeroIsStartAndEachFurtherRowTheStateAtItsTime) {
  struct Case {
    std::vector<double> grid;
  };
  const Case cases[] = {{{0.0, 1.0}}, {{0.0, 0.25, 1.0, 3.0}}};
  for (const Case& c : cases) {
    const int count = static_cast<int>(c.grid.size());
    SCOPED_TRACE(count);
    const Simulation s = simulate(decay, c.grid, count, start(), decayRate);
    ASSERT_EQ(s.setupError, "");
    EXPECT_EQ(s.failures, 0);
    EXPECT_TRUE(s.inputsUnchanged);
    EXPECT_EQ(rowOf(s, 0), start());
    for (int r = 1; r < count; ++r) expectNear(rowOf(s, r), decayed(start(), c.grid[r]), 1e-5);
    EXPECT_EQ(rowOf(s, count), std::vector<double>(n, guard));
  }
}

TEST(CvodeSim, CountOfOneOrLessWritesRowZeroOnly) {
  for (int count : {1, 0, -3}) {
    SCOPED_TRACE(count);
    const Simulation s = simulate(decay, {0.0, 1.0}, count, start(), decayRate);
    ASSERT_EQ(s.setupError, "");
    EXPECT_EQ(s.failures, 0);
    EXPECT_EQ(rowOf(s, 0), start());
    EXPECT_EQ(rowOf(s, 1), std::vector<double>(n, guard));
  }
}

TEST(CvodeSim, AFailedSolveIsReportedAndStillFillsItsRow) {
  // An output time equal to the start time fails before any step: the row
  // is the start; later output times are still solved.
  const Simulation tooClose = simulate(decay, {0.0, 0.0, 1.0}, 3, start(), decayRate);
  ASSERT_EQ(tooClose.setupError, "");
  EXPECT_EQ(tooClose.failures, 1);
  EXPECT_EQ(tooClose.firstFailure.outputIndex, 1);
  EXPECT_LT(tooClose.firstFailure.flag, 0);
  EXPECT_EQ(rowOf(tooClose, 1), start());
  expectNear(rowOf(tooClose, 2), decayed(start(), 1.0), 1e-5);
  EXPECT_TRUE(tooClose.inputsUnchanged);

  // A failure during integration leaves the state of the last time reached,
  // between the start and the failure; every later output time fails too.
  const Simulation failing = simulate(decayFailingAfterHalf, {0.0, 1.0, 2.0}, 3, start(), decayRate);
  ASSERT_EQ(failing.setupError, "");
  EXPECT_EQ(failing.failures, 2);
  EXPECT_EQ(failing.firstFailure.outputIndex, 1);
  EXPECT_EQ(solver::solverFlagName(failing.firstFailure.flag), "CV_RHSFUNC_FAIL");
  const std::vector<double> reached = rowOf(failing, 1);
  const double timeReached = std::log(start()[0] / reached[0]) / decayRate[0];
  EXPECT_GT(timeReached, 0.0);
  EXPECT_LE(timeReached, 0.5 + 1e-9);
  expectNear(reached, decayed(start(), timeReached), 1e-5);
  EXPECT_EQ(rowOf(failing, 2), reached);
}

TEST(CvodeSim, SetUpFailuresThrowTheirMessageLeavingNothing) {
  // Without a right-hand side CVodeInit refuses; the solver memory is freed
  // as well (LeakSanitizer checks that nothing is left behind).
  const Simulation noRhs = simulate(nullptr, {0.0, 1.0}, 2, start(), decayRate);
  EXPECT_EQ(noRhs.setupError, "ERROR: Failed to initialise CVode");
  EXPECT_EQ(rowOf(noRhs, 0), std::vector<double>(n, guard));  // nothing written

  nothrowArraysFail = true;
  const Simulation noMemory = simulate(decay, {0.0, 1.0}, 2, start(), decayRate);
  nothrowArraysFail = false;
  EXPECT_EQ(noMemory.setupError, "ERROR: Failed to allocate the solver state (" + std::to_string(n) + " values)");
}

}  // namespace
