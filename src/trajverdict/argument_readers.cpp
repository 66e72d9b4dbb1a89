/*
 * Turns the raw inputs of a call into checked pointers, numbers and strings for the run. Each
 * reader tests type and size before it touches a value, and each refusal passes through
 * failArgument, which ends the call. readValues does not look at the values themselves, so a
 * caller that needs finite ones calls requireFinite next. readSteps builds on readScalar and adds
 * the range that the run loop needs.
 */
#include "trajverdict/argument_readers.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/batch.h"
#include "core/request_rules.h"
#include "host/error.h"

namespace arguments {
namespace {

// Joins function and reason into the error identifier: "trajverdict" and "badParams" give
// "trajverdict:badParams". Since it never returns, the code after a failed test can assume that
// the test held.
[[noreturn]] void failArgument(const char* function, const char* reason, const std::string& text) {
  host::fail(std::string(function) + ":" + reason, text);
}

std::string decimal(std::size_t n) { return std::to_string(n); }

}  // namespace

// With `exactly`, `least` is also the upper limit; without it, extra values are accepted and the
// caller reads only those it needs. NaN and Inf pass here.
const double* readValues(const char* function, host::ArrayView a, const char* name, const char* reason,
                         std::size_t least, bool exactly) {
  if (!a.isRealFullDouble()) failArgument(function, reason, std::string(name) + " must be a real, full double array");
  const std::size_t n = a.count();
  if (exactly && n != least) {
    failArgument(function, reason,
                 std::string(name) + " must hold exactly " + decimal(least) + " values (got " + decimal(n) + ")");
  }
  if (n < least) {
    failArgument(function, reason,
                 std::string(name) + " must hold at least " + decimal(least) + " values (got " + decimal(n) + ")");
  }
  return a.doubles();
}

// firstNonFinite answers with the text for the bad position, or an empty string when all values
// are finite. The caller must already know that values holds at least count entries.
void requireFinite(const char* function, const double* values, std::size_t count, const char* name,
                   const char* reason) {
  const std::string bad = core::firstNonFinite(name, values, count);
  if (!bad.empty()) failArgument(function, reason, std::string(name) + " must be finite (" + bad + ")");
}

double readScalar(const char* function, host::ArrayView a, const char* name, const char* reason) {
  // An int32(5) is real and finite: say what is missing.
  if (a.exists() && !a.isRealFullDouble()) {
    failArgument(function, reason, std::string(name) + " must be a real double scalar");
  }
  // An absent input skips the test above and is refused here. The order matters: type and count
  // are tested before element 0 is read, so an empty array is never read.
  if (!a.isRealFullDouble() || a.count() != 1 || !std::isfinite(a.doubles()[0])) {
    failArgument(function, reason, std::string(name) + " must be a real finite scalar");
  }
  return a.doubles()[0];
}

int readSteps(const char* function, host::ArrayView a, bool extended) {
  // Truncation comes before the range tests: 5.9 is checked and returned as 5, -1.5 as -1.
  const double steps = std::trunc(readScalar(function, a, "nsteps", "badSteps"));
  if (extended) {
    // Asked before the int range is tested, so an extended call gets the message of the shared
    // rule first.
    const std::string problem = core::stepCountProblem(steps);
    if (!problem.empty()) failArgument(function, "badSteps", problem);
  }
  // The run loop counts to nsteps + 2 in int arithmetic.
  if (steps < static_cast<double>(INT_MIN) || steps > static_cast<double>(INT_MAX - 2)) {
    failArgument(function, "badSteps",
                 "nsteps must lie between " + std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX - 2));
  }
  // The range was tested on the double because casting a double that does not fit an int is
  // undefined. The largest value that arrives here is 2147483645.
  return static_cast<int>(steps);
}

void requireRequestRules(const char* function, const core::RunSettings& settings) {
  const std::optional<core::RequestProblem> problem = core::requestProblem(settings);
  if (!problem) return;
  // Only a problem with nsteps is reported as badSteps; a problem with another field becomes
  // badStepLength.
  failArgument(function, problem->field == core::RequestField::nsteps ? "badSteps" : "badStepLength", problem->message);
}

// A fault of the whole list is reported as badFormulas, a fault of one cell as badFormula with its
// position counted from 1. An empty cell array gives an empty vector.
std::vector<std::string> readFormulaTexts(const char* function, host::ArrayView cells) {
  if (!cells.isCell()) failArgument(function, "badFormulas", "formulas must be a cell array of formula texts");
  const std::size_t n = cells.count();
  if (n > static_cast<std::size_t>(INT_MAX)) failArgument(function, "badFormulas", "too many formulas");
  std::vector<std::string> texts;
  texts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const host::ArrayView cell = cells.cell(i);
    if (!cell.isCharRow()) {
      failArgument(function, "badFormula", "formula " + decimal(i + 1) + " must be a character row vector");
    }
    std::optional<std::string> text = cell.text();
    if (!text) failArgument(function, "badFormula", "formula " + decimal(i + 1) + " cannot be read as 8-bit text");
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace arguments
