// One checker per formula, refusing what the run could not check.
#pragma once

#include <string>
#include <vector>

#include "formula/model_checker.h"

namespace batch {

// Checkers for the formulas, in order; throws BadFormula for a text the
// parser refuses or one that reads a state past STATE_COUNT.
std::vector<ModelChecker> checkedCheckers(const std::vector<std::string>& formulas);

}  // namespace batch
