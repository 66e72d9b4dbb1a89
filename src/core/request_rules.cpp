/*
 * Checks a request's step count and step length against a table of rules. requestProblem walks the
 * table and stops at the first rule that returns a message; checkRequest turns that result into a
 * BadRequest exception.
 */
#include "core/request_rules.h"

#include <climits>
#include <cmath>

#include "text/number_text.h"

namespace core {
namespace {

// The run loop counts to nsteps + 2 in int arithmetic.
constexpr int kMostSteps = INT_MAX - 2;

std::string stepCountRule(const RunSettings& settings) { return stepCountProblem(settings.nsteps); }

std::string stepLengthRule(const RunSettings& settings) {
  if (std::isfinite(settings.dt) && settings.dt > 0) return "";
  return "dt must be a finite number above 0 (got " + text::shortestDecimal(settings.dt) + ")";
}

struct Rule {
  RequestField field;
  std::string (*problem)(const RunSettings&);  // empty when the request meets the rule
};

// Table order decides which problem is reported: with nsteps 0 and dt 0, only the nsteps message
// appears.
const Rule kRules[] = {
    {RequestField::nsteps, stepCountRule},
    {RequestField::dt, stepLengthRule},
};

}  // namespace

std::string stepCountProblem(double nsteps) {
  // NaN fails the comparisons and infinity the upper bound, so neither needs its own test; 2.5 is
  // in range but differs from its floor.
  if (nsteps >= 1 && nsteps <= kMostSteps && nsteps == std::floor(nsteps)) return "";
  return "nsteps must be a whole number from 1 to " + std::to_string(kMostSteps) + " (got " +
         text::shortestDecimal(nsteps) + ")";
}

std::optional<RequestProblem> requestProblem(const RunSettings& settings) {
  for (const Rule& rule : kRules) {
    std::string message = rule.problem(settings);
    if (!message.empty()) return RequestProblem{rule.field, std::move(message)};
  }
  return std::nullopt;
}

void checkRequest(const RunSettings& settings) {
  if (const std::optional<RequestProblem> problem = requestProblem(settings)) throw BadRequest(*problem);
}

}  // namespace core
