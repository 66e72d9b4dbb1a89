// One checker per formula, refusing what the run could not check.
#pragma once

#include <string>
#include <vector>

#include "formula/sound/formula_checker.h"

namespace batch {

// Checkers for the formulas in the dialect, in order (the specified dialect
// reads the model's state names too); throws BadFormula for a text the
// dialect's parser refuses or one that reads a state past STATE_COUNT.
std::vector<FormulaChecker> checkedCheckers(const std::vector<std::string>& formulas, Dialect dialect);

}  // namespace batch
