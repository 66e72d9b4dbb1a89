// The reinitialised stepper against a new solver per step, on problems that
// fail, recover, stop and jump: the same record bits, results and flags,
// also with the difference-quotient Jacobian in groups of columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "models/chosen_model.h"
#include "solver/fresh_step.h"
#include "system_model.h"

namespace {

const auto n = static_cast<std::size_t>(chosenModel().stateCount);

// Pairs of states, one fast (rate 1e4) feeding one slow: stiff enough to need
// the Newton iteration and several Jacobians per step.
int stiffPairs(sunrealtype, N_Vector y, N_Vector ydot, void* user_data) {
  const double slowRate = *static_cast<const double*>(user_data);
  const double* x = NV_DATA_S(y);
  double* dx = NV_DATA_S(ydot);
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    dx[i] = -1e4 * x[i] + x[i + 1];
    dx[i + 1] = 1e4 * x[i] - (1.0 + slowRate) * x[i + 1];
  }
  if (n % 2 == 1) dx[n - 1] = -slowRate * x[n - 1];
  return 0;
}

// stiffPairs, with an unrecoverable failure once state 1 rises above 0.9 and
// a recoverable one (a retry with a shorter step) between 0.6 and 0.61.
int stiffPairsFailing(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data) {
  const double first = NV_DATA_S(y)[0];
  if (first > 0.9) return -1;
  if (first > 0.6 && first < 0.61) return 1;
  return stiffPairs(t, y, ydot, user_data);
}

// stiffPairs' Jacobian: the 2 x 2 blocks of the pairs (and the last state
// alone when n is odd).
solver::JacobianPattern pairsPattern() {
  solver::JacobianPattern pattern;
  pattern.rowsOfColumn.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t first = j - j % 2;
    pattern.rowsOfColumn[j].push_back(static_cast<int>(first));
    if (first + 1 < n) pattern.rowsOfColumn[j].push_back(static_cast<int>(first + 1));
  }
  return pattern;
}

std::vector<double> uniformStart(double first, double rest) {
  std::vector<double> s(n, rest);
  s[0] = first;
  return s;
}

struct Step {
  bool solved = false;
  int flag = 0;
  std::vector<double> record;
};

models::Model stiffModel(models::OdeFunction rhs) { return support::systemModel(rhs, static_cast<int>(n), 1); }

Step newSolverStep(const std::vector<double>& from, const double* params, double dt, models::OdeFunction rhs) {
  Step s;
  s.record.assign(2 * n, 0.0);
  solver::SolveFailure failure;
  s.solved = solver::freshStep(stiffModel(rhs), from.data(), params, dt, s.record.data(), &failure);
  s.flag = failure.flag;
  return s;
}

Step reinitialisedStep(solver::FreshStepper& stepper, const std::vector<double>& from) {
  Step s;
  s.record.assign(2 * n, 0.0);
  solver::SolveFailure failure;
  s.solved = stepper(from.data(), s.record.data(), &failure);
  s.flag = failure.flag;
  return s;
}

void expectSameStep(const Step& actual, const Step& expected) {
  EXPECT_EQ(actual.solved, expected.solved);
  EXPECT_EQ(actual.flag, expected.flag);
  EXPECT_EQ(std::memcmp(actual.record.data(), expected.record.data(), 2 * n * sizeof(double)), 0);
}

// Steps from starts in any order, failed ones among them: each is what a new
// solver gives from that start, whatever the steps before it did.
TEST(FreshStepper, EveryStepIsANewSolversStepWhateverCameBefore) {
  const double slowRate = 0.3;
  const std::vector<std::vector<double>> starts = {
      uniformStart(1.0, 2.0),    // fails at once: state 1 is above 0.9
      uniformStart(0.5, 1.0),    // rises through the recoverable band and fails
      uniformStart(0.1, 0.05),   // solved
      uniformStart(1.0, 2.0),    // fails again
      uniformStart(0.1, 0.05),   // and the solved one again, after a failure
      uniformStart(0.0, 0.0),    // the zero state
      uniformStart(0.3, 1e-12),  // near the scale of the absolute tolerance
  };
  struct Case {
    double dt;
    models::OdeFunction rhs;
    const char* name;
  };
  const Case cases[] = {{1.0, stiffPairsFailing, "failing"}, {0.01, stiffPairsFailing, "failing, short"},
                        {50.0, stiffPairs, "stiff, long"}};
  const solver::JacobianPattern pattern = pairsPattern();
  for (const Case& c : cases) {
    for (const solver::JacobianPattern* grouping : {static_cast<const solver::JacobianPattern*>(nullptr), &pattern}) {
    SCOPED_TRACE(std::string(c.name) + (grouping != nullptr ? ", grouped Jacobian" : ""));
    const models::Model model = stiffModel(c.rhs);
    solver::FreshStepper stepper(model, &slowRate, c.dt, nullptr, solver::LibraryReports::toStandardError,
                                 solver::LinearAlgebra::fewerOperations, grouping);
    int failed = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      SCOPED_TRACE("start " + std::to_string(k));
      const Step expected = newSolverStep(starts[k], &slowRate, c.dt, c.rhs);
      expectSameStep(reinitialisedStep(stepper, starts[k]), expected);
      if (!expected.solved) ++failed;
    }
    if (c.rhs == stiffPairsFailing) {
      EXPECT_GE(failed, 2) << "the failing starts fail";
    }
    if (grouping != nullptr) {
      EXPECT_GT(stepper.work().jacobians, 0);
      EXPECT_LE(stepper.work().jacobianRhsEvaluations, 2 * stepper.work().jacobians + 2 * static_cast<long>(n))
          << "two right-hand sides a Jacobian, all columns one by one at most once (a failure)";
    }
    }
  }
}

// A stop ends the step in progress; the stepper then goes on as new.
TEST(FreshStepper, AStoppedStepLeavesTheNextOneAsNew) {
  const double slowRate = 0.3;
  const solver::JacobianPattern pattern = pairsPattern();
  for (const solver::JacobianPattern* grouping : {static_cast<const solver::JacobianPattern*>(nullptr), &pattern}) {
    SCOPED_TRACE(grouping != nullptr ? "grouped Jacobian" : "library's Jacobian");
    bool stopNow = true;
    const solver::StopCheck stop = [&stopNow] { return stopNow; };
    const models::Model model = stiffModel(stiffPairs);
    solver::FreshStepper stepper(model, &slowRate, 50.0, &stop, solver::LibraryReports::toStandardError,
                                 solver::LinearAlgebra::fewerOperations, grouping);
    const std::vector<double> from = uniformStart(0.5, 1.0);
    std::vector<double> record(2 * n);
    EXPECT_THROW(stepper(from.data(), record.data()), solver::Interrupted);
    stopNow = false;
    expectSameStep(reinitialisedStep(stepper, from), newSolverStep(from, &slowRate, 50.0, stiffPairs));
  }
}

// A set-up the solver refuses throws its message at every step and leaves
// nothing behind (LeakSanitizer checks).
TEST(FreshStepper, ARefusedSetUpThrowsEachTime) {
  const double slowRate = 0.3;
  const models::Model model = stiffModel(nullptr);
  solver::FreshStepper stepper(model, &slowRate, 1.0);
  const std::vector<double> from = uniformStart(0.5, 1.0);
  std::vector<double> record(2 * n);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      stepper(from.data(), record.data());
      ADD_FAILURE() << "no SetupError";
    } catch (const solver::SetupError& e) {
      EXPECT_STREQ(e.what(), "ERROR: Failed to initialise CVode");
    }
  }
}

// dx/dt = t: the model reads the run's time, although the solver restarts
// at 0 in every step, so the n-th step ends at ((start + n dt)^2 - start^2) / 2.
int timeRamp(sunrealtype t, N_Vector, N_Vector ydot, void*) {
  for (std::size_t i = 0; i < n; ++i) NV_DATA_S(ydot)[i] = t;
  return 0;
}

TEST(FreshStepper, TheModelReadsTheRunsTimeInEveryStep) {
  const models::Model model = support::systemModel(timeRamp, static_cast<int>(n), 1);
  const double unused = 0.0;
  for (const double start : {0.0, 7.5}) {
    SCOPED_TRACE(start);
    const double dt = 0.5;
    solver::FreshStepper stepper(model, &unused, dt);
    if (start != 0.0) stepper.startAt(start);
    std::vector<double> state(n, 0.0);
    std::vector<double> record(2 * n);
    for (int step = 1; step <= 6; ++step) {
      ASSERT_TRUE(stepper(state.data(), record.data()));
      std::copy(record.begin() + static_cast<std::ptrdiff_t>(n), record.end(), state.begin());
      const double end = start + step * dt;
      EXPECT_NEAR(state[0], (end * end - start * start) / 2.0, 1e-5 * end * end) << "step " << step;
    }
  }
}

}  // namespace
