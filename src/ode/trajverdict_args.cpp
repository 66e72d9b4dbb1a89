/*
 * Turns the raw host arguments into a CheckerCall, or ends the call with a "trajverdict:"
 * identifier at the first fault found. Numeric inputs are checked for type and size before their
 * data is touched, and params and x0 stay pointers into the host's arrays. Formula texts are
 * copied into strings first and become checkers last, once the other inputs have passed.
 */
#include "ode/trajverdict_args.h"

#include <climits>
#include <cmath>
#include <string>

#include "host/arrays.h"
#include "host/error.h"
#include "ode/model.h"

namespace {

[[noreturn]] void refuse(const char* reason, const std::string& text) {
  host::fail(std::string("trajverdict:") + reason, text);
}

std::string count(std::size_t n) { return std::to_string(n); }

// With exactly set, least is the required count; otherwise surplus values are accepted. The
// returned pointer aliases the host array, so it is valid only while that array lives.
const double* readValues(const mxArray* a, const char* name, const char* reason, std::size_t least,
                         bool exactly) {
  if (!host::isRealFullDouble(a)) {
    refuse(reason, std::string(name) + " must be a real, full double array");
  }
  const std::size_t n = host::elementCount(a);
  if (exactly && n != least) {
    refuse(reason, std::string(name) + " must hold exactly " + count(least) + " values (got " + count(n) + ")");
  }
  if (n < least) {
    refuse(reason, std::string(name) + " must hold at least " + count(least) + " values (got " + count(n) + ")");
  }
  return mxGetPr(a);
}

double readScalar(const mxArray* a, const char* name, const char* reason) {
  // The order of the tests matters: element 0 is read only once the array is known to be a full
  // double array holding one value.
  if (!host::isRealFullDouble(a) || host::elementCount(a) != 1 || !std::isfinite(mxGetPr(a)[0])) {
    refuse(reason, std::string(name) + " must be a real finite scalar");
  }
  return mxGetPr(a)[0];
}

int readSteps(const mxArray* a) {
  // 2.9 becomes 2 and -2.9 becomes -2. Negative counts pass: -1 gives the run loop a bound of 1,
  // so it takes no step.
  const double steps = std::trunc(readScalar(a, "nsteps", "badSteps"));
  // The run loop counts to nsteps + 2 in int arithmetic.
  if (steps < static_cast<double>(INT_MIN) || steps > static_cast<double>(INT_MAX - 2)) {
    refuse("badSteps", "nsteps must lie between " + std::to_string(INT_MIN) + " and " +
                           std::to_string(INT_MAX - 2));
  }
  // The range test above keeps this conversion defined; converting a double outside the range of
  // int is undefined behaviour.
  return static_cast<int>(steps);
}

// Short enough to quote in a message.
std::string quoted(const std::string& text) {
  const std::size_t limit = 60;
  return "'" + (text.size() <= limit ? text : text.substr(0, limit) + "...") + "'";
}

std::vector<std::string> readFormulaTexts(const mxArray* cells) {
  if (cells == nullptr || !mxIsCell(cells)) {
    refuse("badFormulas", "formulas must be a cell array of formula texts");
  }
  const std::size_t n = host::elementCount(cells);
  if (n > static_cast<std::size_t>(INT_MAX)) refuse("badFormulas", "too many formulas");
  std::vector<std::string> texts;
  texts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const mxArray* cell = mxGetCell(cells, static_cast<mwIndex>(i));
    if (!host::isCharRow(cell)) {
      refuse("badFormula", "formula " + count(i + 1) + " must be a character row vector");
    }
    char* text = mxArrayToString(cell);
    if (text == nullptr) refuse("badFormula", "formula " + count(i + 1) + " cannot be read as text");
    texts.emplace_back(text);
    // texts holds its own copy by now, so the host's buffer can go.
    mxFree(text);
  }
  return texts;
}

std::vector<std::unique_ptr<ModelChecker>> buildCheckers(const std::vector<std::string>& texts) {
  std::vector<std::unique_ptr<ModelChecker>> checkers;
  checkers.reserve(texts.size());
  for (std::size_t c = 0; c < texts.size(); ++c) {
    checkers.push_back(std::make_unique<ModelChecker>(texts[c]));
    const ModelChecker& checker = *checkers.back();
    const std::string which = "formula " + count(c + 1) + " " + quoted(texts[c]);
    if (!checker.accepted()) refuse("badFormula", which + " is refused: " + checker.refusal());
    // STATE_COUNT itself is the largest index allowed: with 3 states, index 3 passes and 4 is
    // refused.
    if (checker.maxIndex() > STATE_COUNT) {
      refuse("badFormula", which + " reads state " + std::to_string(checker.maxIndex()) +
                               ", but the model has " + std::to_string(STATE_COUNT) + " states");
    }
  }
  return checkers;
}

}  // namespace

CheckerCall readArguments(int nrhs, const mxArray* prhs[]) {
  if (nrhs != 5) {
    refuse("usage", "expected 5 inputs (params, x0, nsteps, formulas, dt), got " + std::to_string(nrhs));
  }
  CheckerCall call;
  call.params = readValues(prhs[0], "params", "badParams", static_cast<std::size_t>(PARAM_COUNT), false);
  call.x0 = readValues(prhs[1], "x0", "badState", static_cast<std::size_t>(STATE_COUNT), true);
  call.nsteps = readSteps(prhs[2]);
  const std::vector<std::string> texts = readFormulaTexts(prhs[3]);
  call.dt = readScalar(prhs[4], "dt", "badStepLength");
  // Built after dt is read, so a bad dt is reported ahead of a formula the checker refuses, but
  // after a cell that is not text.
  call.checkers = buildCheckers(texts);
  return call;
}
