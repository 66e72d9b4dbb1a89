#include "batch/checked_formulas.h"

#include <cstddef>

#include "batch/batch.h"
#include "batch/model_names.h"
#include "formula/message_text.h"
#include "models/model.h"

namespace batch {

// Long enough to recognise a formula by in a message.
constexpr std::size_t kFormulaExcerptLimit = 60;

std::vector<FormulaChecker> checkedCheckers(const std::vector<std::string>& formulas, Dialect dialect) {
  const StateNames names = modelStateNames();
  std::vector<FormulaChecker> checkers;
  checkers.reserve(formulas.size());
  for (std::size_t c = 0; c < formulas.size(); ++c) {
    checkers.emplace_back(formulas[c], dialect, &names);
    const FormulaChecker& checker = checkers.back();
    const std::string which = "formula " + std::to_string(c + 1) + " " + quotedExcerpt(formulas[c], kFormulaExcerptLimit);
    if (!checker.accepted()) throw BadFormula(which + " is refused: " + checker.refusal());
    if (checker.maxIndex() > STATE_COUNT) {
      throw BadFormula(which + " reads state " + std::to_string(checker.maxIndex()) + ", but the model has " +
                       std::to_string(STATE_COUNT) + " states");
    }
  }
  return checkers;
}

}  // namespace batch
