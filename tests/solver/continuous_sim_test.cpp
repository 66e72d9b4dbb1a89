// The opt-in continuous integration: it follows the plug-in's fresh-per-step
// simulation within the tolerances, chains its step records, reports failed
// solves by result, and refuses a bad set-up with cvode_sim's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "data_file.h"
#include "models/chosen_model.h"
#include "trajectory.h"
#include "solver/continuous_sim.h"
#include "same_work.h"
#include "trajectory_fixture.h"

namespace {

using solvertest::Trajectory;
using solvertest::Values;

const auto states = static_cast<std::size_t>(chosenModel().stateCount);

// The states after each of steps continuous steps; stops at a failed one.
Trajectory continuousRun(const Values& start, const Values& params, int steps) {
  solver::ContinuousStepper stepper(chosenModel(), start.data(), params.data(), solvertest::stepLength);
  Trajectory run{start};
  Values record(2 * states);
  for (int k = 1; k <= steps; ++k) {
    if (stepper(record.data()) < 0) break;
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + chosenModel().stateCount, run.back().begin()))
        << "record " << k << " starts where the previous one ended";
    run.emplace_back(record.begin() + chosenModel().stateCount, record.end());
  }
  return run;
}

// Both runs carry the error of a relative tolerance of 1e-6, the fresh mode
// once per restart; over 200 steps they stay within 2e-3 of each other,
// relative to the larger of the value and 1e-3 of the step's largest state
// (the worst seen, over both models and four parameter sets, is 6.3e-4).
TEST(ContinuousSim, FollowsTheFreshModeWithinTolerance) {
  const Values start = support::loadDataFile(START_FILE);
  const std::vector<Values> sets = solvertest::parameterSets(support::loadDataFile(PARAMS_FILE));
  for (std::size_t s = 0; s < 4; ++s) {
    SCOPED_TRACE("parameter set " + std::to_string(s));
    const Trajectory fresh = support::simulateSteps(chosenModel(), start, sets[s], solvertest::stepLength, solvertest::stepCount);
    const Trajectory continuous = continuousRun(start, sets[s], solvertest::stepCount);
    ASSERT_EQ(continuous.size(), fresh.size());
    double worst = 0;
    for (std::size_t k = 1; k < fresh.size(); ++k) {
      double largest = 0;
      for (double x : fresh[k]) largest = std::max(largest, std::fabs(x));
      for (std::size_t i = 0; i < states; ++i) {
        const double scale = std::max(std::fabs(fresh[k][i]), 1e-3 * largest);
        worst = std::max(worst, std::fabs(continuous[k][i] - fresh[k][i]) / scale);
      }
    }
    EXPECT_LE(worst, 2e-3);
    EXPECT_GT(worst, 0.0) << "one integration and fresh restarts take different steps";
    RecordProperty("worst_relative_difference_set_" + std::to_string(s), std::to_string(worst));
  }
}

// The project's Newton matrix gives the continuous integration the bits and
// the work of the library's own dense matrix (the straightforward form), and
// the work counts are the solver's own: steps and solves grow with the run.
TEST(ContinuousSim, TheProjectsNewtonMatrixGivesTheLibrarysSteps) {
  const Values start = support::loadDataFile(START_FILE);
  const std::vector<Values> sets = solvertest::parameterSets(support::loadDataFile(PARAMS_FILE));
  for (std::size_t s = 0; s < 3; ++s) {
    SCOPED_TRACE("parameter set " + std::to_string(s));
    solver::ContinuousStepper project(chosenModel(), start.data(), sets[s].data(), solvertest::stepLength);
    solver::ContinuousStepper library(chosenModel(), start.data(), sets[s].data(), solvertest::stepLength,
                                      solver::LibraryReports::toStandardError, solver::LinearAlgebra::library);
    Values record(2 * states), expected(2 * states);
    long stepsAfterOne = 0;
    for (int k = 1; k <= 60; ++k) {
      ASSERT_EQ(project(record.data()), library(expected.data())) << "step " << k;
      ASSERT_EQ(std::memcmp(record.data(), expected.data(), record.size() * sizeof(double)), 0) << "step " << k;
      if (k == 1) stepsAfterOne = project.work().steps;
    }
    const solver::WorkCounts work = project.work(), libraryWork = library.work();
    EXPECT_GT(stepsAfterOne, 0);
    EXPECT_GT(work.steps, stepsAfterOne);
    EXPECT_GE(work.newtonIterations, work.steps);
    solvertest::expectSameWork(work, libraryWork);
  }
}

int failingRhs(sunrealtype, N_Vector, N_Vector, void*) { return -1; }

// A failed solve is a negative result; out holds what the solver holds.
TEST(ContinuousSim, FailedSolvesAreReturned) {
  const Values start = support::loadDataFile(START_FILE);
  const Values params = support::loadDataFile(PARAMS_FILE);
  struct Case {
    const char* name;
    models::OdeFunction rhs;
    double time;
  };
  const Case cases[] = {
      {"an output time equal to the start", chosenModel().rhs, 0.0},
      {"a right-hand side that fails", failingRhs, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    models::Model model = chosenModel();
    model.rhs = c.rhs;
    solver::ContinuousSim sim(model, start.data(), params.data());
    Values out(states, -1.0);
    EXPECT_LT(sim.advanceTo(c.time, out.data()), 0);
    EXPECT_EQ(out, start);
  }
}

TEST(ContinuousSim, SetUpFailureThrowsTheDriversMessage) {
  const Values start = support::loadDataFile(START_FILE);
  const Values params = support::loadDataFile(PARAMS_FILE);
  try {
    models::Model model = chosenModel();
    model.rhs = nullptr;
    solver::ContinuousSim sim(model, start.data(), params.data());
    FAIL() << "no right-hand side was accepted";
  } catch (const solver::SetupError& e) {
    EXPECT_STREQ(e.what(), "ERROR: Failed to initialise CVode");
  }
}

}  // namespace
