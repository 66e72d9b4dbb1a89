// Parameters stay live: a repressilator written with its source parameters,
// whose rate constants initial assignments derive, follows a change of a
// source parameter at the start of each run, exactly as re-evaluating the
// assignments says; a derived entry given another value is recomputed and
// named in a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/batch.h"
#include "models/model.h"
#include "runner_call.h"
#include "scratch_folder.h"
#include "standard_error.h"

namespace sbml_repressilator_derived {
const models::Model& model();
}

namespace {

const models::Model& repressilator() { return sbml_repressilator_derived::model(); }

std::size_t index(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k] == name) return k;
  }
  ADD_FAILURE() << name << " is not named";
  return 0;
}

double& param(std::vector<double>& p, const std::string& name) { return p[index(repressilator().paramNames, name)]; }

core::SetResult run(const std::vector<double>& p) {
  core::RunSettings s;
  s.model = &repressilator();
  s.nsteps = 60;
  s.dt = 2.0;
  s.formulas = {"G[P_lacI,0,-1]"};
  s.keepTrajectory = true;
  return core::runOneSet(s, p.data(), repressilator().defaultX0.data());
}

TEST(DerivedParameters, TheModelNamesWhatItDerivesAndItsDefaultsFollowTheSourceParameters) {
  const models::Model& m = repressilator();
  ASSERT_NE(m.derive, nullptr);
  std::vector<std::string> derived;
  for (int j : m.derivedParams) derived.push_back(m.paramNames[static_cast<std::size_t>(j - 1)]);
  EXPECT_EQ(derived, (std::vector<std::string>{"kd_mRNA", "kd_prot", "k_tl", "a_tr", "a0_tr"}));
  std::vector<double> p = m.defaultParams;
  EXPECT_EQ(param(p, "kd_prot"), std::log(2.0) / 10.0);
  EXPECT_EQ(param(p, "k_tl"), 20.0 * (std::log(2.0) / 2.0));
  EXPECT_EQ(param(p, "a0_tr"), 5e-4 * 60.0);
  // The first mRNA starts at its basal steady state, a0_tr / kd_mRNA.
  EXPECT_EQ(m.defaultX0[index(m.stateNames, "m_lacI")], (5e-4 * 60.0) / (std::log(2.0) / 2.0));
}

TEST(DerivedParameters, ScalingASourceParameterChangesTheRunAsItsAssignmentsSay) {
  const std::vector<double> defaults = repressilator().defaultParams;
  const core::SetResult base = run(defaults);
  EXPECT_TRUE(base.warnings.empty()) << base.warnings.front();

  // tau_prot three times longer, the derived kd_prot left as it was: the
  // run recomputes it, and says so.
  std::vector<double> scaled = defaults;
  param(scaled, "tau_prot") *= 3.0;
  const core::SetResult stale = run(scaled);
  ASSERT_EQ(stale.warnings.size(), 1u);
  EXPECT_NE(stale.warnings[0].find("kd_prot"), std::string::npos) << stale.warnings[0];
  EXPECT_EQ(stale.warnings[0].find("k_tl"), std::string::npos) << stale.warnings[0];

  // The same with kd_prot re-evaluated here, as its assignment says.
  std::vector<double> reevaluated = scaled;
  param(reevaluated, "kd_prot") = std::log(2.0) / (10.0 * 3.0);
  const core::SetResult fresh = run(reevaluated);
  EXPECT_TRUE(fresh.warnings.empty()) << fresh.warnings.front();
  EXPECT_EQ(stale.trajectory, fresh.trajectory);

  // And the change is no small one: proteins live three times longer.
  ASSERT_EQ(base.trajectory.size(), fresh.trajectory.size());
  double largest = 0.0;
  for (std::size_t k = 0; k < base.trajectory.size(); ++k) {
    largest = std::fmax(largest, std::fabs(base.trajectory[k] - fresh.trajectory[k]));
  }
  EXPECT_GT(largest, 10.0);
}

// The runner says once, after its run, how many sets gave derived
// parameters other values, naming the first of them and what was replaced.
TEST(DerivedParameters, TheRunnerWarnsOfReplacedValues) {
  const support::ScratchFolder dir("derived_runner");
  std::vector<double> stale = repressilator().defaultParams;
  param(stale, "tau_prot") *= 3.0;
  const auto row = [](const std::vector<double>& values) {
    std::ostringstream text;
    text.precision(17);
    for (std::size_t j = 0; j < values.size(); ++j) text << (j > 0 ? "," : "") << values[j];
    return text.str() + "\n";
  };
  dir.write("p.csv", row(repressilator().defaultParams) + row(stale) + row(stale));
  dir.write("x0.csv", row(repressilator().defaultX0));
  dir.write("f.txt", "G[P_lacI,0,-1]\n");
  const std::vector<std::string> args = {"--params", dir.path("p.csv"), "--x0", dir.path("x0.csv"), "--formulas",
                                         dir.path("f.txt"), "--nsteps", "5", "--dt", "1", "--out", dir.path("v.csv")};
  int status = -1;
  const std::string said =
      support::standardErrorOf([&] { status = support::runRunner(args, "trajverdict-run", repressilator()); });
  EXPECT_EQ(status, runner::exitDone) << said;
  EXPECT_NE(said.find("warning: 2 of 3 sets gave derived parameters other values (first: set 2, "), std::string::npos)
      << said;
  EXPECT_NE(said.find("kd_prot"), std::string::npos) << said;
}

}  // namespace
