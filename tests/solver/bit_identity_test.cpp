// The plug-in's stepwise simulation gives, bit for bit, the trajectories that
// the system SUNDIALS gave when the fixture was made: every state after every
// one of 200 steps, for the default parameters and 20 perturbed sets. Its
// reinitialised solver takes every step exactly as a new solver does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data_file.h"
#include "models/chosen_model.h"
#include "solver/fresh_step.h"
#include "solver/jacobian_pattern.h"
#include "solver/sundials_handles.h"
#include "same_work.h"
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
      solvertest::expectSameWork(work, libraryWork);
    }
  }
}

// The difference-quotient Jacobian in groups of the columns that share no
// row (the model's pattern probed by NaN propagation) gives the library's
// steps bit for bit, with the same work but fewer right-hand sides.
TEST(BitIdentity, GroupedDifferenceQuotientsGiveTheLibrarysSteps) {
  const Values start = support::loadDataFile(START_FILE);
  const Values defaults = support::loadDataFile(PARAMS_FILE);
  const solver::JacobianPattern pattern = solver::probeJacobianPattern(chosenModel(), defaults.data(), start.data());
  const std::size_t groups = solver::independentColumnGroups(pattern, chosenModel().stateCount).size();
  EXPECT_LT(groups, start.size() / 2) << "the model's Jacobian is sparse";
  std::mt19937 random(20261222u);
  const double stepLengths[] = {0.01, 1.0, 100.0};
  for (double dt : stepLengths) {
    for (int run = 0; run < 2; ++run) {
      Values params = defaults;
      for (double& p : params) p *= std::pow(10.0, 2.0 * static_cast<double>(random()) / 4294967296.0 - 1.0);
      SCOPED_TRACE("dt " + std::to_string(dt) + ", run " + std::to_string(run));
      solver::FreshStepper grouped(chosenModel(), params.data(), dt, nullptr, solver::LibraryReports::toStandardError,
                                   solver::LinearAlgebra::fewerOperations, &pattern);
      solver::FreshStepper library(chosenModel(), params.data(), dt, nullptr, solver::LibraryReports::toStandardError,
                                   solver::LinearAlgebra::library);
      Values state = start;
      Values record(2 * start.size()), expected(2 * start.size());
      for (int k = 1; k <= 30; ++k) {
        solver::SolveFailure failure, expectedFailure;
        ASSERT_EQ(grouped(state.data(), record.data(), &failure), library(state.data(), expected.data(), &expectedFailure))
            << "step " << k;
        ASSERT_EQ(failure.flag, expectedFailure.flag) << "step " << k;
        ASSERT_EQ(std::memcmp(record.data(), expected.data(), record.size() * sizeof(double)), 0) << "step " << k;
        state.assign(record.begin() + chosenModel().stateCount, record.end());
      }
      const solver::WorkCounts& work = grouped.work();
      const solver::WorkCounts& libraryWork = library.work();
      EXPECT_EQ(work.steps, libraryWork.steps);
      EXPECT_EQ(work.rhsEvaluations, libraryWork.rhsEvaluations);
      EXPECT_EQ(work.jacobians, libraryWork.jacobians);
      EXPECT_EQ(work.factorisations, libraryWork.factorisations);
      EXPECT_EQ(work.newtonIterations, libraryWork.newtonIterations);
      EXPECT_EQ(work.jacobianRhsEvaluations, work.jacobians * static_cast<long>(groups));
      EXPECT_EQ(libraryWork.jacobianRhsEvaluations, libraryWork.jacobians * static_cast<long>(start.size()));
    }
  }
}

// The probed pattern holds along a run: at states the model passes through,
// a derivative outside it does not move when its state is changed.
TEST(BitIdentity, TheProbedPatternHoldsAlongARun) {
  const Values start = support::loadDataFile(START_FILE);
  const Values defaults = support::loadDataFile(PARAMS_FILE);
  const solver::JacobianPattern pattern = solver::probeJacobianPattern(chosenModel(), defaults.data(), start.data());
  const Trajectory run = support::simulateSteps(chosenModel(), start, defaults, 1.0, 20);
  const std::size_t n = start.size();
  Values slope(n), changedSlope(n);
  for (std::size_t k = 0; k < run.size(); k += 5) {
    Values state = run[k];
    const solver::Context context = solver::makeContext();
    const solver::Vector y(N_VMake_Serial(static_cast<sunindextype>(n), state.data(), context.get()));
    const solver::Vector f(N_VMake_Serial(static_cast<sunindextype>(n), slope.data(), context.get()));
    const solver::Vector g(N_VMake_Serial(static_cast<sunindextype>(n), changedSlope.data(), context.get()));
    auto* const params = const_cast<double*>(defaults.data());
    ASSERT_EQ(chosenModel().rhs(0.0, y.get(), f.get(), params), 0);
    for (std::size_t j = 0; j < n; ++j) {
      const double kept = state[j];
      state[j] = kept * 1.5 + 0.25;
      ASSERT_EQ(chosenModel().rhs(0.0, y.get(), g.get(), params), 0);
      state[j] = kept;
      const std::vector<int>& rows = pattern.rowsOfColumn[j];
      for (std::size_t i = 0; i < n; ++i) {
        const bool inPattern = std::find(rows.begin(), rows.end(), static_cast<int>(i)) != rows.end();
        if (!inPattern) {
          EXPECT_EQ(std::memcmp(&slope[i], &changedSlope[i], sizeof(double)), 0)
              << "step " << k << ": derivative " << i + 1 << " moves with state " << j + 1;
        }
      }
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
