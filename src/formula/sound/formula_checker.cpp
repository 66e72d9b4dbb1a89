/*
 * Picks one of two checkers by dialect at construction, then forwards each call through std::visit
 * to the one the variant holds.
 */
#include "formula/sound/formula_checker.h"

#include <utility>

namespace {

using EitherChecker = std::variant<ModelChecker, SoundChecker>;

EitherChecker checkerFor(std::string text, Dialect dialect, const StateNames* names) {
  if (dialect == Dialect::sound) return EitherChecker(std::in_place_type<SoundChecker>, std::move(text), names);
  return EitherChecker(std::in_place_type<ModelChecker>, std::move(text), names);
}

}  // namespace

FormulaChecker::FormulaChecker(std::string text, Dialect dialect, const StateNames* names)
    : checker(checkerFor(std::move(text), dialect, names)) {}

bool FormulaChecker::accepted() const {
  return std::visit([](const auto& c) { return c.accepted(); }, checker);
}

const std::string& FormulaChecker::refusal() const {
  // The spelled-out return type matters: a deduced one would be a string by value, leaving the
  // caller a reference to a destroyed temporary.
  return std::visit([](const auto& c) -> const std::string& { return c.refusal(); }, checker);
}

int FormulaChecker::maxIndex() const {
  return std::visit([](const auto& c) { return c.maxIndex(); }, checker);
}

int FormulaChecker::update(const double* values, int last) {
  // Visits by non-const reference, so the step advances the stored checker itself.
  return std::visit([values, last](auto& c) { return c.update(values, last); }, checker);
}
