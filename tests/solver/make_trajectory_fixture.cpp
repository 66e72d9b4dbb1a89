// Writes the bit-identity fixture of the compiled-in model with the system
// SUNDIALS (this program always links it) and its own dense linear algebra,
// e.g.
//   build/tests/solver/make_trajectory_fixture_model32 tests/solver/fixtures/model32_trajectories.txt
#include <sundials/sundials_config.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "models/chosen_model.h"
#include "data_file.h"
#include "models/model.h"
#include "trajectory.h"
#include "trajectory_fixture.h"

// Exits with 2 on a wrong argument count, before simulating, and with 1 when the output stream has
// failed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FIXTURE_FILE\n", argv[0]);
    return 2;
  }
  const solvertest::Values start = support::loadDataFile(START_FILE);
  std::vector<solvertest::Trajectory> trajectories;
  for (const solvertest::Values& params : solvertest::parameterSets(support::loadDataFile(PARAMS_FILE))) {
    // A trajectory's place in this vector becomes its SET number in the file, so the defaults are
    // set 0 and the perturbed sets follow in drawing order.
    trajectories.push_back(support::simulateSteps(chosenModel(), start, params, solvertest::stepLength,
                                                  solvertest::stepCount, solver::LinearAlgebra::library));
  }
  // Opening empties an existing file, so it waits until the simulations are done: an exception
  // from one of them leaves the old fixture intact.
  std::ofstream out(argv[1]);
  solvertest::write(out, solvertest::record(trajectories),
                    std::string(MODEL_NAME_LABEL) + ": stepwise cvode_sim, dt 1, " +
                        std::to_string(solvertest::stepCount) + " steps, default and " +
                        std::to_string(solvertest::perturbedSetCount) +
                        " perturbed parameter sets, system SUNDIALS " + SUNDIALS_VERSION);
  // A failed open also ends here, because the stream stays failed and ignores the writes.
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
