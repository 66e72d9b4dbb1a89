// The table form of an imported model (its math as programs run by
// models/expression_program.h) against the compiled form of the same file,
// for a generated network and for the importer's samples of MathML
// constructs, of events and time and of varying volumes: the same right-hand side and
// observables to the last bit, the same Jacobian pattern and entries, and
// through the fast mode the same trajectory within the solver's tolerances.
#include <gtest/gtest.h>

#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/batch.h"
#include "models/model.h"
#include "solver/exact_jacobian.h"
#include "solver/sundials_handles.h"

#define DECLARE_MODEL(name) \
  namespace name {           \
  const models::Model& model(); \
  }
DECLARE_MODEL(sbml_constructs)
DECLARE_MODEL(sbml_constructs_table)
DECLARE_MODEL(sbml_events_time)
DECLARE_MODEL(sbml_events_time_table)
DECLARE_MODEL(sbml_varying_volumes)
DECLARE_MODEL(sbml_varying_volumes_table)
#ifdef WITH_GENERATED_NETWORK
DECLARE_MODEL(sbml_generated_network)
DECLARE_MODEL(sbml_generated_network_table)
#endif

namespace {

using Values = std::vector<double>;

// One file in both forms.
struct Forms {
  const models::Model& compiled;
  const models::Model& table;
};

std::vector<Forms> allForms() {
  return {
      {sbml_constructs::model(), sbml_constructs_table::model()},
      {sbml_events_time::model(), sbml_events_time_table::model()},
      {sbml_varying_volumes::model(), sbml_varying_volumes_table::model()},
#ifdef WITH_GENERATED_NETWORK
      {sbml_generated_network::model(), sbml_generated_network_table::model()},
#endif
  };
}

// A time inside the runs, for the models whose math reads it.
constexpr double kTime = 0.75;

Values rhs(const models::Model& m, const Values& params, const Values& x) {
  Values in(x), out(x.size());
  const solver::Context context = solver::makeContext();
  const solver::Vector y(N_VMake_Serial(m.stateCount, in.data(), context.get()));
  const solver::Vector ydot(N_VMake_Serial(m.stateCount, out.data(), context.get()));
  EXPECT_EQ(m.rhs(kTime, y.get(), ydot.get(), const_cast<double*>(params.data())), 0);
  return out;
}

Values observables(const models::Model& m, const Values& params, const Values& x) {
  Values out(m.observableNames.size());
  m.observe(kTime, x.data(), params.data(), out.data());
  return out;
}

bool sameBits(const Values& a, const Values& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The default data and random states and parameters around them: each
// value scaled by up to 4 either way (states kept off 0).
struct Point {
  Values params;
  Values x;
};
std::vector<Point> points(const models::Model& m) {
  std::mt19937 generator(11u);
  std::uniform_real_distribution<double> logFactor(-std::log(4.0), std::log(4.0));
  std::vector<Point> all = {{m.defaultParams, m.defaultX0}};
  for (int k = 0; k < 4; ++k) {
    Point p = all.front();
    for (double& v : p.params) v *= std::exp(logFactor(generator));
    for (double& v : p.x) v = (v + 0.05) * std::exp(logFactor(generator));
    all.push_back(p);
  }
  return all;
}

TEST(TableForm, DescribesTheSameModel) {
  for (const Forms& f : allForms()) {
    SCOPED_TRACE(f.compiled.name);
    EXPECT_EQ(f.table.stateCount, f.compiled.stateCount);
    EXPECT_EQ(f.table.paramCount, f.compiled.paramCount);
    EXPECT_EQ(f.table.stateNames, f.compiled.stateNames);
    EXPECT_EQ(f.table.observableNames, f.compiled.observableNames);
    EXPECT_EQ(f.table.readsTime, f.compiled.readsTime);
    EXPECT_EQ(f.table.events.rules.size(), f.compiled.events.rules.size());
    EXPECT_TRUE(sameBits(f.table.defaultParams, f.compiled.defaultParams));
    EXPECT_TRUE(sameBits(f.table.defaultX0, f.compiled.defaultX0));
    EXPECT_TRUE(f.table.derivatives.exact());
    EXPECT_EQ(f.table.observe != nullptr, f.compiled.observe != nullptr);
  }
}

TEST(TableForm, GivesTheCompiledRightHandSideAndObservablesToTheLastBit) {
  for (const Forms& f : allForms()) {
    int point = 0;
    for (const Point& p : points(f.compiled)) {
      SCOPED_TRACE(f.compiled.name + ", point " + std::to_string(point++) + " (0: the defaults)");
      const Values expected = rhs(f.compiled, p.params, p.x);
      EXPECT_TRUE(sameBits(rhs(f.table, p.params, p.x), expected));
      EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](double v) { return v != 0.0; }));
      if (f.compiled.observe != nullptr) {
        EXPECT_TRUE(sameBits(observables(f.table, p.params, p.x), observables(f.compiled, p.params, p.x)));
      }
    }
  }
}

TEST(TableForm, GivesTheCompiledJacobianPatternAndEntries) {
  for (const Forms& f : allForms()) {
    int point = 0;
    for (const Point& p : points(f.compiled)) {
      SCOPED_TRACE(f.compiled.name + ", point " + std::to_string(point++) + " (0: the defaults)");
      const solver::JacobianPattern pattern = solver::tracedPattern(f.compiled, p.params.data(), p.x.data());
      EXPECT_EQ(solver::tracedPattern(f.table, p.params.data(), p.x.data()).rowsOfColumn, pattern.rowsOfColumn);
      solver::ExactJacobian expected(f.compiled, p.params.data(), pattern);
      solver::ExactJacobian got(f.table, p.params.data(), pattern);
      Values expectedEntries(expected.rows().size()), gotEntries(got.rows().size());
      ASSERT_EQ(expected.evaluate(kTime, p.x.data(), expectedEntries.data()), 0);
      ASSERT_EQ(got.evaluate(kTime, p.x.data(), gotEntries.data()), 0);
      // Equal as numbers: a constant's slope may be a zero of the other sign.
      EXPECT_EQ(gotEntries, expectedEntries);
    }
  }
}

core::RunSettings fastRun(const models::Model& m) {
  core::RunSettings s;
  s.model = &m;
  // Up to t = 20.5: varying_volumes' shrinking compartment empties at 24.
  s.nsteps = 40;
  s.dt = 0.5;
  s.formulas = {"G[1,0,1e9]"};
  s.integration = core::Integration::fast;
  s.keepTrajectory = true;
  return s;
}

TEST(TableForm, FollowsTheCompiledTrajectoryInTheFastMode) {
  for (const Forms& f : allForms()) {
    SCOPED_TRACE(f.compiled.name);
    const Values& params = f.compiled.defaultParams;
    const Values& x0 = f.compiled.defaultX0;
    const core::SetResult expected = core::runOneSet(fastRun(f.compiled), params.data(), x0.data());
    const core::SetResult got = core::runOneSet(fastRun(f.table), params.data(), x0.data());
    EXPECT_EQ(expected.failedSteps, 0);
    EXPECT_EQ(got.failedSteps, 0);
    ASSERT_EQ(got.trajectory.size(), expected.trajectory.size());
    ASSERT_GT(got.trajectory.size(), x0.size());
    double largest = 0;
    for (double v : expected.trajectory) largest = std::max(largest, std::fabs(v));
    for (std::size_t k = 0; k < got.trajectory.size(); ++k) {
      ASSERT_NEAR(got.trajectory[k], expected.trajectory[k], 1e-9 * largest) << "entry " << k;
    }
    EXPECT_EQ(got.verdicts, expected.verdicts);
  }
}

}  // namespace
