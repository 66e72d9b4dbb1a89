// A state that becomes NaN (a rate law dividing zero by zero): no verdict of
// the sound or stl dialect rests on it, the specified dialect answers as it
// always has, and the results say which formulas read NaN from which step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/batch.h"
#include "runner_call.h"
#include "scratch_folder.h"
#include "standard_error.h"
#include "system_model.h"

namespace {

// x1' = 0 / 0 (p1 = 0): the solver fails every step, x1 stays where it
// started and x2 becomes NaN in the first simulated step, so steps 1 and 2
// read x0 and step 3 on read x2 = NaN.
int breaksDown(sunrealtype, N_Vector y, N_Vector ydot, void* user_data) {
  const double p = *static_cast<const double*>(user_data);
  double* dx = NV_DATA_S(ydot);
  dx[0] = 0 * NV_DATA_S(y)[0];
  dx[1] = p / p;
  return 0;
}

models::Model brokenModel() { return support::systemModel(breaksDown, 2, 1, "breaks_down"); }

const double kZero = 0;
const double kStart[2] = {0, 1};

core::RunSettings settingsFor(const models::Model& model, Dialect dialect, std::vector<std::string> formulas) {
  core::RunSettings s;
  s.model = &model;
  s.nsteps = 8;
  s.dt = 0.5;
  s.dialect = dialect;
  s.formulas = std::move(formulas);
  s.libraryReports = solver::LibraryReports::none;
  return s;
}

TEST(NanState, NoSoundOrStlVerdictRestsOnANanState) {
  const models::Model model = brokenModel();
  struct Case {
    Dialect dialect;
    std::vector<std::string> formulas;
    std::vector<int> verdicts;
    std::vector<int> firstNanSteps;
  };
  const Case cases[] = {
      // x2 is NaN from step 3: "never 5 or more" holds in the specified
      // dialect (a NaN lies in no range) and is undecided in the sound one,
      // at the final step too; formulas on x1 alone, or decided before step
      // 3, are as without it.
      {Dialect::specified, {"G{8}(!([2,5,-1]))", "G{8}[1,-1,1]", "F{2}[2,0,2]"}, {1, 1, 1}, {3, 0, 0}},
      {Dialect::sound, {"G{8}(!([2,5,-1]))", "G{8}[1,-1,1]", "F{2}[2,0,2]", "(G{8}[1,-1,1])|(F{8}[2,5,-1])"},
       {-1, 1, 1, 1}, {3, 0, 0, 3}},  // the last reads NaN, but its verdict does not rest on it
      // The stl dialect reads the end of each simulated step: NaN from
      // update 2.
      {Dialect::stl, {"always[0,3](x[2] < 5)", "always[0,3](x[1] < 5)", "x[2] < 5"}, {-1, 1, 1}, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(dialectNames()[static_cast<std::size_t>(c.dialect)]);
    core::RunSettings settings = settingsFor(model, c.dialect, c.formulas);
    settings.keepTrajectory = true;
    const core::SetResult r = core::runOneSet(settings, &kZero, kStart);
    EXPECT_EQ(r.verdicts, c.verdicts);
    EXPECT_EQ(r.firstNanSteps, c.firstNanSteps);
    // The state the steps read: x0 twice, then x2 NaN while x1 stays 0.
    ASSERT_GE(r.trajectory.size(), 6u);
    EXPECT_EQ(r.trajectory[3], 1);
    EXPECT_TRUE(std::isnan(r.trajectory[5]));
    EXPECT_EQ(r.trajectory[4], 0);
    // The batch and its refused sets say the same.
    const double nanParam = NAN;
    const std::vector<core::SetResult> batch = core::runBatch(settings, {&kZero, &nanParam}, {kStart, kStart}, 2);
    EXPECT_EQ(batch[0].firstNanSteps, c.firstNanSteps);
    EXPECT_EQ(batch[1].firstNanSteps, std::vector<int>(c.formulas.size(), 0));
  }
}

// The runner's status table has a column per formula for it, and one
// warning line sums it up.
TEST(NanState, TheRunnerSaysWhichFormulasReadNan) {
  const support::ScratchFolder dir("nan_state");
  dir.write("f.txt", "G{8}(!([2,5,-1]))\nG{8}[1,-1,1]\n");
  dir.write("p.csv", "0\n1\n");
  dir.write("x0.csv", "0,1\n");
  const models::Model model = brokenModel();
  const std::vector<std::string> args = {"--params", dir.path("p.csv"), "--x0", dir.path("x0.csv"), "--formulas",
                                         dir.path("f.txt"), "--nsteps", "8", "--dt", "0.5", "--logic", "sound",
                                         "--out", dir.path("v.csv"), "--status", dir.path("s.csv")};
  int status = -1;
  const std::string err = support::standardErrorOf([&] { status = support::runRunner(args, "run", model); });
  ASSERT_EQ(status, runner::exitDone) << err;
  // p = 1 gives 1/1: nothing is NaN there.
  EXPECT_EQ(dir.read("v.csv"), "set,f1,f2\n1,-1,1\n2,1,1\n");
  const std::string table = dir.read("s.csv");
  const std::string header = table.substr(0, table.find('\n'));
  EXPECT_NE(header.find(",d1,d2,nan1,nan2,"), std::string::npos) << header;
  // Set 1 runs to the step bound with every solve failed; its first
  // formula stays undecided, the second is decided at step 8, and so is
  // its robustness, while the first one's rests on the NaN.
  EXPECT_NE(table.find("\n1,9,1,9,1,0,0,8,3,0,NaN,1,0,"), std::string::npos) << table;
  EXPECT_NE(table.find("\n2,7,0,0,,,8,8,0,0,1,1,0,"), std::string::npos) << table;
  EXPECT_NE(err.find("run: warning: 1 of 2 sets read NaN states; no verdict rests on them"), std::string::npos)
      << err;
}

}  // namespace
