// One checker per formula, refusing what the run could not check.
#pragma once

#include <string>
#include <vector>

#include "formula/dialects/formula_checker.h"
#include "formula/state_names.h"
#include "models/model.h"

namespace core {

// Checkers for the formulas in the dialect, in order (the specified dialect
// reads the model's state names too); throws BadFormula for a text the
// dialect's parser refuses or one that reads a state the model lacks.
std::vector<FormulaChecker> checkedCheckers(const std::vector<std::string>& formulas, Dialect dialect,
                                            const models::Model& model, double dt);

// Why a run could not check the formula on the model, after the words that
// name the formula: "is refused: <reason>" or "reads state 40, but the model
// has 32 states"; empty when it can.
std::string formulaProblem(const FormulaChecker& checker, const models::Model& model);

// A model's names of states and observables, read once for its formulas.
class ModelNames {
 public:
  explicit ModelNames(const models::Model& model);
  // `text` read in `dialect` with the model's names.
  FormulaChecker checker(const std::string& text, Dialect dialect, double dt) const;

 private:
  const models::Model& model;
  StateNames states;
  StateNames observables;
};

}  // namespace core
