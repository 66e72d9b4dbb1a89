// The parameters one run uses when its model derives some of them (initial
// assignments of an imported model): the given vector with those entries
// recomputed from the others, so that a parameter a derived one follows
// from always feeds it.
#pragma once

#include <string>
#include <vector>

#include "models/model.h"

namespace core {

// params: model.paramCount values, x0: model.stateCount (read only; the
// derived parameters may read the initial state). Each derived entry whose
// given value differs from the recomputed one beyond rounding is named in
// one line added to `warnings`.
std::vector<double> derivedParameters(const models::Model& model, const double* params, const double* x0,
                                      std::vector<std::string>& warnings);

// The one line that sums up a batch's sets whose derived parameters were
// given other values: "3 of 200 sets gave derived parameters other values
// (first: set 17, <that set's warning>)"; firstSet is 1-based.
std::string replacedParamsSummary(std::size_t warned, std::size_t total, std::size_t firstSet,
                                  const std::string& firstWarning);

}  // namespace core
