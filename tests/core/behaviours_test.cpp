// The behaviours modellers state most, written in the stl dialect as the
// help text shows them, on a model whose answers are known: a decay chain
// A -> B -> C (A = exp(-t), B = t exp(-t) peaks at t = 1 with 1/e and falls,
// C = 1 - A - B rises and settles at 1) beside an undamped oscillator Y of
// period 10 (Y = cos(2 pi t / 10)).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/batch.h"
#include "system_model.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int chainAndOscillator(sunrealtype, N_Vector y, N_Vector ydot, void*) {
  const double* x = NV_DATA_S(y);
  double* dx = NV_DATA_S(ydot);
  const double omega = 2 * kPi / 10;
  dx[0] = -x[0];
  dx[1] = x[0] - x[1];
  dx[2] = x[1];
  dx[3] = x[4];
  dx[4] = -omega * omega * x[3];
  return 0;
}

models::Model behaviourModel() {
  models::Model m = support::systemModel(chainAndOscillator, 5, 0, "behaviours");
  m.stateNames = {"A", "B", "C", "Y", "Yrate"};
  return m;
}

TEST(Behaviours, TheHelpTextsFormulasSayWhatTheyMean) {
  struct Case {
    const char* behaviour;
    const char* formula;
    int verdict;
  };
  const Case cases[] = {
      {"reaches and stays", "eventually[0,10](always[0,5](C >= 0.9))", 1},
      {"reaches and stays, too early", "eventually[0,2](always[0,5](C >= 0.9))", 0},
      {"peaks then falls", "eventually[0,3](B >= 0.35 and eventually[0,5](B <= 0.2))", 1},
      {"peaks higher than it does", "eventually[0,3](B >= 0.4 and eventually[0,5](B <= 0.2))", 0},
      {"oscillates with a period of 8 to 12",
       "always[0,20]((Y > 0.5) implies eventually[8,12](Y > 0.5)) and always[0,20](eventually[0,10](Y < -0.5))", 1},
      {"oscillates with a period of 3 to 5", "always[0,20]((Y > 0.5) implies eventually[3,5](Y > 0.5))", 0},
      {"settles within 5 % of 1", "eventually[0,10](always(abs(C - 1) <= 0.05))", 1},
      {"settles within 5 % by time 3", "eventually[0,3](always(abs(C - 1) <= 0.05))", 0},
      {"B before C", "(not (C >= 0.5)) until (B >= 0.3)", 1},
      {"C before B", "(not (B >= 0.3)) until (C >= 0.5)", 0},
      {"a response within 2 of a stimulus", "always[0,10]((A <= 0.5) implies eventually[0,2](C >= 0.2))", 1},
      {"a larger response within 0.5 of a stimulus", "always[0,10]((A <= 0.9) implies eventually[0,0.5](C >= 0.5))", 0},
  };
  const models::Model model = behaviourModel();
  core::RunSettings settings;
  settings.model = &model;
  settings.nsteps = 80;
  settings.dt = 0.5;
  settings.dialect = Dialect::stl;
  settings.robustness = true;
  for (const Case& c : cases) settings.formulas.emplace_back(c.formula);
  const double x0[5] = {1, 0, 0, 1, 0};
  const core::SetResult result = core::runOneSet(settings, nullptr, x0);
  ASSERT_EQ(result.verdicts.size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].behaviour);
    EXPECT_EQ(result.verdicts[k], cases[k].verdict) << cases[k].formula;
    // The degree of satisfaction has the verdict's sign (none sits on an edge).
    EXPECT_EQ(result.robustness[k] > 0, cases[k].verdict == 1) << result.robustness[k];
  }
}

}  // namespace
