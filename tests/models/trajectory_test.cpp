// The plug-in's way of simulating, one restarted cvode_sim call per step, on
// the compiled-in model with its default data: it follows one continuous
// tight-tolerance integration and keeps the model's conserved totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "models/chosen_model.h"
#include "data_file.h"
#include "model_facts.h"
#include "trajectory.h"

namespace {

using odetest::Values;

constexpr double dt = 1.0;
constexpr int steps = 150;

struct Trajectories {
  std::vector<Values> stepwise;
  std::vector<Values> reference;
};

const Trajectories& trajectories() {
  static const Trajectories t = [] {
    const Values params = support::loadDataFile(PARAMS_FILE);
    const Values start = support::loadDataFile(START_FILE);
    return Trajectories{support::simulateSteps(chosenModel(), start, params, dt, steps),
                        odetest::continuousRun(start, params, dt, steps, 1e-11, 1e-15)};
  }();
  return t;
}

// Every state after every step lies within 1e-3 of the reference, relative to
// the larger of its value and 1e-3 of the largest state at that step. Each
// restart at the driver's relative tolerance of 1e-6 adds its own error;
// after 150 steps the worst seen is below 2e-4.
TEST(Trajectory, StepwiseRestartsFollowOneContinuousRun) {
  const Trajectories& t = trajectories();
  ASSERT_EQ(t.stepwise.size(), t.reference.size()) << "a step failed";
  double worst = 0;
  for (std::size_t k = 0; k < t.reference.size(); ++k) {
    const Values& ref = t.reference[k];
    const double largest = std::fabs(*std::max_element(ref.begin(), ref.end(), [](double a, double b) {
      return std::fabs(a) < std::fabs(b);
    }));
    for (std::size_t i = 0; i < ref.size(); ++i) {
      const double scale = std::max(std::fabs(ref[i]), 1e-3 * largest);
      const double error = std::fabs(t.stepwise[k][i] - ref[i]) / scale;
      worst = std::max(worst, error);
      ASSERT_LE(error, 1e-3) << "state " << i + 1 << " after step " << k;
    }
  }
  RecordProperty("worst_relative_error", std::to_string(worst));
}

// Along the stepwise trajectory each conserved total keeps its start value
// to 1e-6 of its size. BDF keeps linear invariants but for the rounding in
// the difference-quotient Jacobian: the worst drift seen is below 1e-7.
TEST(Trajectory, ConservedTotalsHoldAlongIt) {
  const Trajectories& t = trajectories();
  for (const odetest::Law& law : modeltest::modelFacts().conservationLaws) {
    SCOPED_TRACE(law.name);
    const double initial = odetest::total(law, t.stepwise.front());
    ASSERT_GT(initial, 0.0);
    for (std::size_t k = 1; k < t.stepwise.size(); ++k) {
      ASSERT_NEAR(odetest::total(law, t.stepwise[k]), initial, 1e-6 * initial) << "after step " << k;
    }
  }
}

// The default data give a well-behaved run: every state stays finite and not
// below zero beyond rounding.
TEST(Trajectory, StaysFiniteAndNonNegative) {
  for (const Values& x : trajectories().stepwise) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_TRUE(std::isfinite(x[i])) << "state " << i + 1;
      ASSERT_GE(x[i], -1e-9) << "state " << i + 1;
    }
  }
}

}  // namespace
