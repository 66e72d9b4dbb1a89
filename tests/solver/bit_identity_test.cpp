// The plug-in's stepwise simulation gives, bit for bit, the trajectories that
// the system SUNDIALS gave when the fixture was made: every state after every
// one of 200 steps, for the default parameters and 20 perturbed sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data_file.h"
#include "models/model.h"
#include "trajectory.h"
#include "trajectory_fixture.h"

namespace {

using solvertest::Trajectory;
using solvertest::Values;

Trajectory stepwiseRun(const Values& params) {
  return support::simulateSteps(support::loadDataFile(START_FILE), params, solvertest::stepLength,
                           solvertest::stepCount);
}

TEST(BitIdentity, EveryStateOfEveryStepMatchesTheFixture) {
  const solvertest::Fixture fixture = solvertest::read(FIXTURE_FILE);
  const std::vector<Values> sets = solvertest::parameterSets(support::loadDataFile(PARAMS_FILE));
  ASSERT_EQ(fixture.hashes.size(), sets.size());
  ASSERT_EQ(fixture.hashes[0].size(), static_cast<std::size_t>(solvertest::stepCount))
      << "the default data run all steps";
  for (std::size_t s = 0; s < sets.size(); ++s) {
    EXPECT_EQ(solvertest::firstDifference(fixture, static_cast<int>(s), stepwiseRun(sets[s])), "")
        << "parameter set " << s;
  }
}

// The comparison sees a change in the last bit of one value, and names it.
TEST(BitIdentity, OneUlpAnywhereIsReported) {
  const std::vector<Values> sets = solvertest::parameterSets(support::loadDataFile(PARAMS_FILE));
  const Trajectory exact = stepwiseRun(sets[0]);
  const solvertest::Fixture fixture = solvertest::record({exact});
  // Only the first and the last step keep full values, so a change between
  // them is reported by its step alone.
  struct Case {
    std::size_t step, state;
    std::string report;
  };
  const std::size_t last = exact.size() - 1;
  const std::string lastState = std::to_string(STATE_COUNT);
  const Case cases[] = {
      {1, 0, "first differing step 1; at step 1 state 1 is "},
      {57, 3, "first differing step 57"},
      {last, static_cast<std::size_t>(STATE_COUNT) - 1,
       "first differing step 200; at step 200 state " + lastState + " is "},
  };
  for (const Case& c : cases) {
    const std::string& expected = c.report;
    SCOPED_TRACE(expected);
    Trajectory changed = exact;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &changed[c.step][c.state], sizeof bits);
    bits ^= 1u;
    std::memcpy(&changed[c.step][c.state], &bits, sizeof bits);
    const std::string report = solvertest::firstDifference(fixture, 0, changed);
    EXPECT_EQ(report.rfind(expected, 0), 0u) << report;
  }
  EXPECT_EQ(solvertest::firstDifference(fixture, 0, exact), "");
  Trajectory shorter(exact.begin(), exact.end() - 1);
  EXPECT_NE(solvertest::firstDifference(fixture, 0, shorter), "");
}

}  // namespace
