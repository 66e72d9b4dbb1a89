// A model made at run time, registered by no build, runs through the core
// (one set and a batch) and through the runner's command, with its state
// names in the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/batch.h"
#include "runner_call.h"
#include "scratch_folder.h"
#include "system_model.h"

namespace {

// dA/dt = -k A, dB/dt = k A: A falls from 1 as exp(-k t), B rises.
int exchange(sunrealtype, N_Vector y, N_Vector ydot, void* user_data) {
  const double k = *static_cast<const double*>(user_data);
  const double* x = NV_DATA_S(y);
  double* dx = NV_DATA_S(ydot);
  dx[0] = -k * x[0];
  dx[1] = k * x[0];
  return 0;
}

models::Model exchangeModel() {
  models::Model m = support::systemModel(exchange, 2, 1, "exchange");
  m.stateNames = {"A", "B"};
  m.paramNames = {"k"};
  return m;
}

// With k = 1 and dt = 0.5, A is exp(-0.5) = 0.61 after one step and 0.37
// after two; by names and by index.
const std::vector<std::string> kFormulas = {"F{3}[B,0.3,-1]", "G{4}[A,0.5,-1]", "F{3}[2,0.3,-1]"};
const std::vector<int> kVerdicts = {1, 0, 1};

core::RunSettings settingsFor(const models::Model& model) {
  core::RunSettings s;
  s.model = &model;
  s.nsteps = 10;
  s.dt = 0.5;
  s.formulas = kFormulas;
  return s;
}

TEST(RuntimeModel, RunsThroughTheCoreOneSetAndABatch) {
  const models::Model model = exchangeModel();
  const core::RunSettings settings = settingsFor(model);
  const double k = 1.0;
  const double x0[2] = {1.0, 0.0};
  EXPECT_EQ(core::runOneSet(settings, &k, x0).verdicts, kVerdicts);

  const double slow = 0.01;
  const std::vector<core::SetResult> results = core::runBatch(settings, {&k, &slow}, {x0, x0}, 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].verdicts, kVerdicts);
  EXPECT_EQ(results[1].verdicts, (std::vector<int>{0, 1, 0}));
}

// The total A + B and the rate k A at time t, from a state and k.
void exchangeObservables(double, const double* x, const double* params, double* out) {
  out[0] = x[0] + x[1];
  out[1] = params[0] * x[0];
}

// The observables stand beside the trajectory, one column per column of it,
// computed from that column's state; a model of observables only (no state:
// its values follow from the parameters) runs too, with one column.
TEST(RuntimeModel, ObservablesFollowTheTrajectory) {
  models::Model model = exchangeModel();
  model.observe = exchangeObservables;
  model.observableNames = {"total", "rate"};
  model.observableDescriptions = {"A + B", "k A"};
  models::checkConsistent(model);
  core::RunSettings settings = settingsFor(model);
  settings.keepTrajectory = true;
  const double k = 0.7;
  const double x0[2] = {1.0, 0.0};
  const core::SetResult r = core::runOneSet(settings, &k, x0);
  const std::size_t columns = r.times.size();
  ASSERT_GT(columns, 2u);
  ASSERT_EQ(r.trajectory.size(), 2 * columns);
  ASSERT_EQ(r.observables.size(), 2 * columns);
  for (std::size_t s = 0; s < columns; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(r.observables[2 * s], r.trajectory[2 * s] + r.trajectory[2 * s + 1]);
    EXPECT_EQ(r.observables[2 * s + 1], k * r.trajectory[2 * s]);
  }
  EXPECT_LT(r.observables[2 * columns - 1], 0.9 * r.observables[1]);  // A falls

  models::Model constant = support::systemModel(exchange, 0, 1, "constant");
  constant.observe = [](double, const double*, const double* params, double* out) { out[0] = 2 * params[0]; };
  constant.observableNames = {"twice_k"};
  constant.observableDescriptions = {"2 k"};
  models::checkConsistent(constant);
  core::RunSettings none;
  none.model = &constant;
  none.nsteps = 5;
  none.dt = 1;
  none.keepTrajectory = true;
  const core::SetResult c = core::runOneSet(none, &k, nullptr);
  EXPECT_TRUE(c.trajectory.empty());
  EXPECT_EQ(c.times, (std::vector<double>{0.0}));
  EXPECT_EQ(c.observables, (std::vector<double>{1.4}));
}

// In the plain form the model has no exact derivatives: the fast mode then
// forms its Jacobian by difference quotients, and still follows exp(-k t).
TEST(RuntimeModel, RunsInTheFastModeWithDifferenceQuotients) {
  const models::Model model = exchangeModel();
  ASSERT_FALSE(model.derivatives.exact());
  core::RunSettings settings = settingsFor(model);
  settings.integration = core::Integration::fast;
  settings.keepTrajectory = true;
  const double k = 1.0;
  const double x0[2] = {1.0, 0.0};
  const core::SetResult result = core::runOneSet(settings, &k, x0);
  EXPECT_EQ(result.verdicts, kVerdicts);
  ASSERT_EQ(result.trajectory.size(), 2 * result.times.size());
  for (std::size_t c = 0; c < result.times.size(); ++c) {
    EXPECT_NEAR(result.trajectory[2 * c], std::exp(-k * result.times[c]), 1e-5) << "at time " << result.times[c];
  }
}

TEST(RuntimeModel, RunsThroughTheRunner) {
  const support::ScratchFolder dir("runtime_model");
  dir.write("f.txt", kFormulas[0] + "\n" + kFormulas[1] + "\n" + kFormulas[2] + "\n");
  dir.write("p.csv", "1\n0.01\n");
  dir.write("x0.csv", "1,0\n");

  const models::Model model = exchangeModel();
  const std::vector<std::string> args = {"--params", dir.path("p.csv"), "--x0", dir.path("x0.csv"), "--formulas",
                                         dir.path("f.txt"), "--nsteps", "10", "--dt", "0.5", "--out", dir.path("v.csv")};
  ASSERT_EQ(support::runRunner(args, "trajverdict-run", model), runner::exitDone);
  EXPECT_EQ(dir.read("v.csv"), "set,f1,f2,f3\n1,1,0,1\n2,0,1,0\n");
}

}  // namespace
