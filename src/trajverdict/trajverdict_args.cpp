#include "trajverdict/trajverdict_args.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <string>

#include "host/error.h"
#include "models/model.h"
#include "trajverdict/model_names.h"

namespace {

[[noreturn]] void failArgument(const char* reason, const std::string& text) {
  host::fail(std::string("trajverdict:") + reason, text);
}

std::string decimal(std::size_t n) { return std::to_string(n); }

// A formula text short enough to quote in a message.
std::string formulaExcerpt(const std::string& text) {
  const std::size_t limit = 60;
  return "'" + (text.size() <= limit ? text : text.substr(0, limit) + "...") + "'";
}

const double* readValues(host::ArrayView a, const char* name, const char* reason, std::size_t least, bool exactly) {
  if (!a.isRealFullDouble()) failArgument(reason, std::string(name) + " must be a real, full double array");
  const std::size_t n = a.count();
  if (exactly && n != least) {
    failArgument(reason, std::string(name) + " must hold exactly " + decimal(least) + " values (got " + decimal(n) + ")");
  }
  if (n < least) {
    failArgument(reason, std::string(name) + " must hold at least " + decimal(least) + " values (got " + decimal(n) + ")");
  }
  return a.doubles();
}

double readScalar(host::ArrayView a, const char* name, const char* reason) {
  if (!a.isRealFullDouble() || a.count() != 1 || !std::isfinite(a.doubles()[0])) {
    failArgument(reason, std::string(name) + " must be a real finite scalar");
  }
  return a.doubles()[0];
}

int readSteps(host::ArrayView a) {
  const double steps = std::trunc(readScalar(a, "nsteps", "badSteps"));
  // The run loop counts to nsteps + 2 in int arithmetic.
  if (steps < static_cast<double>(INT_MIN) || steps > static_cast<double>(INT_MAX - 2)) {
    failArgument("badSteps", "nsteps must lie between " + std::to_string(INT_MIN) + " and " +
                                 std::to_string(INT_MAX - 2));
  }
  return static_cast<int>(steps);
}

std::vector<std::string> readFormulaTexts(host::ArrayView cells) {
  if (!cells.isCell()) failArgument("badFormulas", "formulas must be a cell array of formula texts");
  const std::size_t n = cells.count();
  if (n > static_cast<std::size_t>(INT_MAX)) failArgument("badFormulas", "too many formulas");
  std::vector<std::string> texts;
  texts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const host::ArrayView cell = cells.cell(i);
    if (!cell.isCharRow()) failArgument("badFormula", "formula " + decimal(i + 1) + " must be a character row vector");
    std::optional<std::string> text = cell.text();
    if (!text) failArgument("badFormula", "formula " + decimal(i + 1) + " cannot be read as text");
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace

TrajverdictArguments readArguments(const host::Arguments& in) {
  if (in.count() != 5) {
    failArgument("usage", "expected 5 inputs (params, x0, nsteps, formulas, dt), got " + std::to_string(in.count()));
  }
  TrajverdictArguments args;
  args.params = readValues(in[0], "params", "badParams", static_cast<std::size_t>(PARAM_COUNT), false);
  args.x0 = readValues(in[1], "x0", "badState", static_cast<std::size_t>(STATE_COUNT), true);
  args.nsteps = readSteps(in[2]);
  args.formulas = readFormulaTexts(in[3]);
  args.dt = readScalar(in[4], "dt", "badStepLength");
  return args;
}

std::vector<ModelChecker> buildCheckers(const std::vector<std::string>& formulas) {
  const StateNames names = modelStateNames();
  std::vector<ModelChecker> checkers;
  checkers.reserve(formulas.size());
  for (std::size_t c = 0; c < formulas.size(); ++c) {
    checkers.emplace_back(formulas[c], &names);
    const ModelChecker& checker = checkers.back();
    const std::string which = "formula " + decimal(c + 1) + " " + formulaExcerpt(formulas[c]);
    if (!checker.accepted()) failArgument("badFormula", which + " is refused: " + checker.refusal());
    if (checker.maxIndex() > STATE_COUNT) {
      failArgument("badFormula", which + " reads state " + std::to_string(checker.maxIndex()) + ", but the model has " +
                                     std::to_string(STATE_COUNT) + " states");
    }
  }
  return checkers;
}
