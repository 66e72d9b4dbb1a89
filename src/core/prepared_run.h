// One set's run on formulas read once for the whole request: the batch
// reads every formula text once and gives each set fresh copies.
#pragma once

#include <vector>

#include "core/batch.h"
#include "formula/dialects/formula_checker.h"

namespace core {

// The request's formulas, read and checked against the model (as
// checkedCheckers does, throwing BadFormula); their checkers are never
// updated, only copied.
std::vector<FormulaChecker> preparedFormulas(const RunSettings& settings);

// runOneSet with the formulas already read: each set checks fresh copies of
// `prepared`.
SetResult runPrepared(const RunSettings& settings, const std::vector<FormulaChecker>& prepared, const double* params,
                      const double* x0, const solver::StopCheck& stopRequested);

}  // namespace core
