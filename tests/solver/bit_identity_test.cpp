// The plug-in's stepwise simulation gives, bit for bit, the trajectories that
// the system SUNDIALS gave when the fixture was made: every state after every
// one of 200 steps, for the default parameters and 20 perturbed sets. Its
// reinitialised solver takes every step exactly as a new solver does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data_file.h"
#include "models/chosen_model.h"
#include "solver/fresh_step.h"
#include "trajectory.h"
#include "trajectory_fixture.h"

namespace {

using solvertest::Trajectory;
using solvertest::Values;

Trajectory stepwiseRun(const Values& params) {
  return support::simulateSteps(chosenModel(), support::loadDataFile(START_FILE), params, solvertest::stepLength,
                           solvertest::stepCount);
}

// The straightforward form: a solver created and freed for every step.
Trajectory newSolverPerStep(const Values& start, const Values& params, double dt, int steps) {
  Trajectory run{start};
  Values record(2 * start.size());
  for (int k = 1; k <= steps; ++k) {
    if (!solver::freshStep(chosenModel(), run.back().data(), params.data(), dt, record.data())) break;
    run.emplace_back(record.begin() + chosenModel().stateCount, record.end());
  }
  return run;
}

TEST(BitIdentity, EveryStateOfEveryStepMatchesTheFixture) {
  const solvertest::Fixture fixture = solvertest::read(FIXTURE_FILE);
  const std::vector<Values> sets = solvertest::parameterSets(support::loadDataFile(PARAMS_FILE));
  ASSERT_EQ(fixture.hashes.size(), sets.size());
  ASSERT_EQ(fixture.hashes[0].size(), static_cast<std::size_t>(solvertest::stepCount))
      << "the default data run all steps";
  const Values start = support::loadDataFile(START_FILE);
  for (std::size_t s = 0; s < sets.size(); ++s) {
    EXPECT_EQ(solvertest::firstDifference(fixture, static_cast<int>(s), stepwiseRun(sets[s])), "")
        << "parameter set " << s;
    EXPECT_EQ(solvertest::firstDifference(
                  fixture, static_cast<int>(s),
                  newSolverPerStep(start, sets[s], solvertest::stepLength, solvertest::stepCount)),
              "")
        << "parameter set " << s << ", a new solver per step";
  }
}

// Beyond the fixture: parameters scaled by factors in [0.1, 10) and step
// lengths from 0.01 to 100 give the same bits in both forms, and in the
// form with the library's own dense matrix, with the same work done.
// (Failed solves and steps out of order are held to the same in
// fresh_step_test.)
TEST(BitIdentity, TheReinitialisedSolverTakesEveryStepAsANewOne) {
  const Values start = support::loadDataFile(START_FILE);
  const Values defaults = support::loadDataFile(PARAMS_FILE);
  std::mt19937 random(20261221u);
  const double stepLengths[] = {0.01, 1.0, 100.0};
  constexpr int runsPerLength = 4;
  constexpr int steps = 40;
  for (double dt : stepLengths) {
    for (int run = 0; run < runsPerLength; ++run) {
      Values params = defaults;
      for (double& p : params) p *= std::pow(10.0, 2.0 * static_cast<double>(random()) / 4294967296.0 - 1.0);
      SCOPED_TRACE("dt " + std::to_string(dt) + ", run " + std::to_string(run));

      solver::FreshStepper reinitialised(chosenModel(), params.data(), dt);
      solver::FreshStepper libraryAlgebra(chosenModel(), params.data(), dt, nullptr,
                                          solver::LibraryReports::toStandardError, solver::LinearAlgebra::library);
      Values state = start;
      Values record(2 * start.size()), expected(2 * start.size()), library(2 * start.size());
      for (int k = 1; k <= steps; ++k) {
        solver::SolveFailure failure, expectedFailure, libraryFailure;
        const bool solved = reinitialised(state.data(), record.data(), &failure);
        const bool expectedSolved =
            solver::freshStep(chosenModel(), state.data(), params.data(), dt, expected.data(), &expectedFailure);
        const bool librarySolved = libraryAlgebra(state.data(), library.data(), &libraryFailure);
        ASSERT_EQ(solved, expectedSolved) << "step " << k;
        ASSERT_EQ(failure.flag, expectedFailure.flag) << "step " << k;
        ASSERT_EQ(std::memcmp(record.data(), expected.data(), record.size() * sizeof(double)), 0)
            << "step " << k;
        ASSERT_EQ(solved, librarySolved) << "step " << k;
        ASSERT_EQ(failure.flag, libraryFailure.flag) << "step " << k;
        ASSERT_EQ(std::memcmp(record.data(), library.data(), record.size() * sizeof(double)), 0)
            << "step " << k << ", the library's dense matrix";
        state.assign(record.begin() + chosenModel().stateCount, record.end());
      }
      const solver::WorkCounts& work = reinitialised.work();
      const solver::WorkCounts& libraryWork = libraryAlgebra.work();
      EXPECT_GT(work.factorisations, 0);
      EXPECT_EQ(work.steps, libraryWork.steps);
      EXPECT_EQ(work.rhsEvaluations, libraryWork.rhsEvaluations);
      EXPECT_EQ(work.jacobianRhsEvaluations, libraryWork.jacobianRhsEvaluations);
      EXPECT_EQ(work.jacobians, libraryWork.jacobians);
      EXPECT_EQ(work.factorisations, libraryWork.factorisations);
      EXPECT_EQ(work.newtonIterations, libraryWork.newtonIterations);
    }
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
  const std::string lastState = std::to_string(chosenModel().stateCount);
  const Case cases[] = {
      {1, 0, "first differing step 1; at step 1 state 1 is "},
      {57, 3, "first differing step 57"},
      {last, static_cast<std::size_t>(chosenModel().stateCount) - 1,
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
