// A model's trajectory as trajverdict produces it: every output
// step solved as by a fresh solver, each starting from the previous step's end.
#pragma once

#include <vector>

#include "models/model.h"
#include "solver/solver_setup.h"

namespace support {

// Row 0 is start, row k the state after k steps of length dt. Stops early,
// before the first step whose solve failed. `algebra` chooses how the
// solver forms its Newton matrices (the same bits either way).
std::vector<std::vector<double>> simulateSteps(const models::Model& model, const std::vector<double>& start,
                                               const std::vector<double>& params, double dt, int steps,
                                               solver::LinearAlgebra algebra = solver::LinearAlgebra::fewerOperations);

}  // namespace support
