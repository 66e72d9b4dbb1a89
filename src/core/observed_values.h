// A model's observables along a recorded trajectory, from the parameters
// the run used (models::Model::observe).
#pragma once

#include <vector>

#include "models/model.h"

namespace core {

// observableCount x columns, column-major: column s from trajectory column s
// at times[s]; empty when the model has no observables.
std::vector<double> observedValues(const models::Model& model, const std::vector<double>& trajectory,
                                   const std::vector<double>& times, const double* params);

}  // namespace core
