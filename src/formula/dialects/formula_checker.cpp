/*
 * Chooses the checker class once, at construction; afterwards each call goes through the Checker
 * interface without looking at the dialect again.
 */
#include "formula/dialects/formula_checker.h"

#include "formula/dialects/stl_dialect_checker.h"
#include "formula/model_checker.h"
#include "formula/sound/sound_checker.h"
#include "formula/stl/stl_parser.h"

namespace {

std::unique_ptr<Checker> checkerFor(std::string text, Dialect dialect, const StateNames* names, int stateCount,
                                    double dt, const StateNames* observables, int observableCount) {
  switch (dialect) {
    case Dialect::sound: return std::make_unique<SoundChecker>(std::move(text), names);
    case Dialect::stl:
      // The text is compiled here, so the wrapper can copy the compiled formula for fresh(). State
      // count, step length and observables are passed on for this dialect alone.
      return std::make_unique<StlDialectChecker>(
          stl::compileStl(text, names, stateCount, dt, observables, observableCount));
    // Leaves the switch for the return below it.
    case Dialect::specified: break;
  }
  return std::make_unique<ModelChecker>(std::move(text), names);
}

}  // namespace

FormulaChecker::FormulaChecker(std::string text, Dialect dialect, const StateNames* names, int stateCount, double dt,
                               const StateNames* observables, int observableCount)
    : checker(checkerFor(std::move(text), dialect, names, stateCount, dt, observables, observableCount)) {}
