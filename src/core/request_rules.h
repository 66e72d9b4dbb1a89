// The rules a request to check formulas must meet, one per field, each with
// its own message. Every entry point with options (the plug-ins' option and
// details forms, the batch, the runner, the searches through their calls)
// applies them; the five-argument trajverdict call keeps accepting any
// step count and step length, as it always has.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "core/batch.h"

namespace core {

// The field a rule is about, for an entry point that names its arguments
// (the plug-ins' error identifiers).
enum class RequestField { nsteps, dt };

struct RequestProblem {
  RequestField field;
  std::string message;  // e.g. "dt must be a finite number above 0 (got 0)"
};

// The first rule the request breaks, in field order; none when it meets all.
std::optional<RequestProblem> requestProblem(const RunSettings& settings);

// A request that breaks a rule; what() is the rule's message.
class BadRequest : public std::invalid_argument {
 public:
  explicit BadRequest(const RequestProblem& problem) : std::invalid_argument(problem.message), field(problem.field) {}
  RequestField field;
};

// Throws BadRequest for the first rule the request breaks.
void checkRequest(const RunSettings& settings);

// The step-count rule on a count as given, before it is made an int (an
// entry point that reads a wider number); empty when it holds.
std::string stepCountProblem(double nsteps);

}  // namespace core
