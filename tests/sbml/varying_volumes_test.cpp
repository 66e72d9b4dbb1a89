// Compartments whose sizes assignment rules change in time
// (varying_volumes.xml): each holds one species given as a concentration
// that nothing else changes, so its amount stays and its concentration is
// V(0) / V(t). The generated derivative dilutes it at the rate of the
// rule's time derivative, worked out by the importer for each kind of math
// (sums, quotients, exp, ln, roots, powers, through another rule and
// through a rate rule); every integration must follow V(0) / V(t).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "imported_runs.h"

namespace sbml_varying_volumes {
const models::Model& model();
}

namespace {

constexpr double k = 0.3;

struct Volume {
  const char* species;
  std::function<double(double)> size;  // V(t), as the file's rule gives it
};

const Volume volumes[] = {
    {"S_linear", [](double t) { return 1.0 + k * t; }},
    {"S_quotient", [](double t) { return (2.0 + t) / (1.0 + k * t); }},
    {"S_exponential", [](double t) { return std::exp(k * t); }},
    {"S_logarithm", [](double t) { return std::log(std::exp(1.0) + t); }},
    {"S_root", [](double t) { return std::sqrt(1.0 + t); }},
    {"S_power", [](double t) { return std::pow(1.0 + t, 1.5); }},
    {"S_varying_power", [](double t) { return std::pow(1.0 + t, 0.5 + k * t); }},
    {"S_shrinking", [](double t) { return 3.0 - t / 8.0; }},
    {"S_through_rule", [](double t) { return 2.0 * (1.0 + t * t); }},
    {"S_through_rate", [](double t) { return 0.5 + k * t; }},
};

TEST(SbmlVaryingVolumes, ConcentrationsFollowTheSizesAssignmentRulesGive) {
  models::Model m = sbml_varying_volumes::model();
  m.solver.relativeTolerance = 1e-10;
  m.solver.absoluteTolerance = 1e-15;  // some concentrations fall to 2e-4
  const std::size_t n = static_cast<std::size_t>(m.stateCount);
  imported_runs::inEveryIntegration(m, 21, 0.5, "S_linear", [&](const core::SetResult& result) {
    EXPECT_EQ(result.times.back(), 10.0);
    for (const Volume& v : volumes) {
      SCOPED_TRACE(v.species);
      const std::size_t i = imported_runs::stateIndex(m, v.species);
      for (std::size_t column = 0; column < result.times.size(); ++column) {
        const double t = result.times[column];
        const double expected = v.size(0.0) / v.size(t);
        EXPECT_NEAR(result.trajectory[column * n + i], expected, 1e-7 * expected) << "t = " << t;
      }
    }
  });
}

}  // namespace
