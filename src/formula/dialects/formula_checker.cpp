#include "formula/dialects/formula_checker.h"

#include "formula/model_checker.h"
#include "formula/sound/sound_checker.h"

namespace {

std::unique_ptr<Checker> checkerFor(std::string text, Dialect dialect, const StateNames* names) {
  if (dialect == Dialect::sound) return std::make_unique<SoundChecker>(std::move(text), names);
  return std::make_unique<ModelChecker>(std::move(text), names);
}

}  // namespace

FormulaChecker::FormulaChecker(std::string text, Dialect dialect, const StateNames* names)
    : checker(checkerFor(std::move(text), dialect, names)) {}
