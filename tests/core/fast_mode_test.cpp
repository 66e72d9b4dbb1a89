// The fast mode (continuous, with the exact Jacobian and KLU where it pays)
// against the specified fresh mode (or the reference the build names) on
// the model this program is built for: trajectories within the tolerances'
// reach and the same verdicts, on the default data and on random parameter
// sets; a stop request ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/batch.h"
#include "data_file.h"
#include "models/chosen_model.h"

#ifndef REFERENCE_INTEGRATION
#define REFERENCE_INTEGRATION fresh
#endif
#ifndef LARGEST_DIFFERENCE
#define LARGEST_DIFFERENCE 2e-3
#endif

namespace {

using Values = std::vector<double>;

const std::vector<std::string> kFormulas = {"F{20}(G{80}[3,0.1,-1])", "G{10}[2,0,1e9]", "([1,0,1e9])U([3,5,-1])",
                                            "G[3,0,1e9]"};

core::RunSettings settingsFor(core::Integration integration) {
  core::RunSettings s;
  s.model = &chosenModel();
  s.nsteps = 100;
  s.dt = 1.0;
  s.formulas = kFormulas;
  s.integration = integration;
  s.keepTrajectory = true;
  return s;
}

// The largest difference of two trajectories, each state measured against
// its own size (and a thousandth of the largest state, for states near 0).
double largestRelativeDifference(const Values& a, const Values& b) {
  double largest = 0;
  for (double v : a) largest = std::max(largest, std::fabs(v));
  double worst = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    worst = std::max(worst, std::fabs(a[k] - b[k]) / std::max(std::fabs(a[k]), 1e-3 * largest));
  }
  return worst;
}

TEST(FastMode, FollowsTheFreshTrajectoryWithinTheTolerances) {
  const Values x0 = support::loadDataFile(START_FILE);
  std::mt19937 generator(5u);
  std::uniform_real_distribution<double> logFactor(std::log(0.5), std::log(2.0));
  for (int set = 0; set < 4; ++set) {
    SCOPED_TRACE("parameter set " + std::to_string(set) + " (0: the defaults)");
    Values params = support::loadDataFile(PARAMS_FILE);
    if (set > 0) {
      for (double& p : params) p *= std::exp(logFactor(generator));
    }
    const core::SetResult fresh =
        core::runOneSet(settingsFor(core::Integration::REFERENCE_INTEGRATION), params.data(), x0.data());
    const core::SetResult fast = core::runOneSet(settingsFor(core::Integration::fast), params.data(), x0.data());
    EXPECT_EQ(fast.failedSteps, 0);
    ASSERT_EQ(fast.trajectory.size(), fresh.trajectory.size());
    EXPECT_LT(largestRelativeDifference(fresh.trajectory, fast.trajectory), LARGEST_DIFFERENCE);
    if (set == 0) {
      EXPECT_EQ(fast.verdicts, fresh.verdicts);
    }
  }
}

TEST(FastMode, EndsWhenAStopIsRequested) {
  const Values x0 = support::loadDataFile(START_FILE);
  const Values params = support::loadDataFile(PARAMS_FILE);
  const std::atomic<bool> stop(true);
  EXPECT_THROW(core::runOneSet(settingsFor(core::Integration::fast), params.data(), x0.data(), &stop),
               core::Interrupted);
}

}  // namespace
