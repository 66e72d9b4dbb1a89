/*
 * Builds one checker for each formula text, in the same order, and throws BadFormula at the first
 * text that is refused or reads a state beyond the model's, so a caller gets the full set or none.
 */
#include "batch/checked_formulas.h"

#include <cstddef>

#include "batch/batch.h"
#include "models/model.h"

namespace batch {
namespace {

// A formula text short enough to quote in a message.
std::string formulaExcerpt(const std::string& text) {
  const std::size_t limit = 60;
  // A text of 61 characters keeps its first 60 plus "...", so the quoted result never exceeds 65.
  return "'" + (text.size() <= limit ? text : text.substr(0, limit) + "...") + "'";
}

}  // namespace

std::vector<ModelChecker> checkedCheckers(const std::vector<std::string>& formulas) {
  std::vector<ModelChecker> checkers;
  checkers.reserve(formulas.size());
  for (std::size_t c = 0; c < formulas.size(); ++c) {
    checkers.emplace_back(formulas[c]);
    const ModelChecker& checker = checkers.back();
    const std::string which = "formula " + std::to_string(c + 1) + " " + formulaExcerpt(formulas[c]);
    if (!checker.accepted()) throw BadFormula(which + " is refused: " + checker.refusal());
    // State indexes start at 1, so STATE_COUNT itself is still valid.
    if (checker.maxIndex() > STATE_COUNT) {
      throw BadFormula(which + " reads state " + std::to_string(checker.maxIndex()) + ", but the model has " +
                       std::to_string(STATE_COUNT) + " states");
    }
  }
  return checkers;
}

}  // namespace batch
