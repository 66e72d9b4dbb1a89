/*
 * Turns formula texts into checkers that know one model's names, and gives up at the first text
 * that cannot be checked. checkedCheckers reads the names once, makes each checker through them
 * and hands it to formulaProblem, whose non-empty answer becomes the tail of the BadFormula
 * message.
 */
#include "core/checked_formulas.h"

#include <cstddef>

#include "core/batch.h"
#include "core/model_names.h"
#include "formula/message_text.h"

namespace core {

// Long enough to recognise a formula by in a message.
constexpr std::size_t kFormulaExcerptLimit = 60;

std::vector<FormulaChecker> checkedCheckers(const std::vector<std::string>& formulas, Dialect dialect,
                                            const models::Model& model, double dt) {
  const ModelNames names(model);
  std::vector<FormulaChecker> checkers;
  checkers.reserve(formulas.size());
  for (std::size_t c = 0; c < formulas.size(); ++c) {
    checkers.push_back(names.checker(formulas[c], dialect, dt));
    const std::string problem = formulaProblem(checkers.back(), model);
    if (!problem.empty()) {
      // Messages count formulas from 1, so the text at c = 0 is reported as formula 1.
      throw BadFormula("formula " + std::to_string(c + 1) + " " + quotedExcerpt(formulas[c], kFormulaExcerptLimit) +
                       " " + problem);
    }
  }
  return checkers;
}

ModelNames::ModelNames(const models::Model& checked)
    : model(checked), states(modelStateNames(checked)), observables(modelObservableNames(checked)) {}

FormulaChecker ModelNames::checker(const std::string& text, Dialect dialect, double dt) const {
  return FormulaChecker(text, dialect, &states, model.stateCount, dt, &observables,
                        static_cast<int>(model.observableNames.size()));
}

std::string formulaProblem(const FormulaChecker& checker, const models::Model& model) {
  if (!checker.accepted()) return "is refused: " + checker.refusal();
  // Indices are 1-based, so one equal to stateCount is the last state and passes: with 32 states,
  // 32 is accepted and 33 is not.
  if (checker.maxIndex() > model.stateCount) {
    return "reads state " + std::to_string(checker.maxIndex()) + ", but the model has " +
           std::to_string(model.stateCount) + " states";
  }
  return "";
}

}  // namespace core
