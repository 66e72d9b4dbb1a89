#include "trajverdict/failure_text.h"

#include <cstdio>
#include <cstdlib>

std::string timeText(double t) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, t);
    if (std::strtod(text, nullptr) == t) break;
  }
  return text;
}

std::string firstFailureText(const core::SetResult& result) {
  return "step " + std::to_string(result.firstFailedStep) + ", t = " + timeText(result.firstFailedTime) + ": " +
         result.firstFailure;
}

std::string solverFailureText(const core::SetResult& result) {
  return std::to_string(result.failedSteps) + " of " + std::to_string(result.stepsSimulated) +
         " simulated steps failed (first: " + firstFailureText(result) +
         "); the verdicts read the states the solver reached";
}
