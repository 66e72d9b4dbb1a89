/*
 * Words a set's solver failures and NaN readings from the counts and steps recorded in its result.
 * The texts are only returned, so the caller decides whether they become a warning or an error.
 */
#include "trajverdict/failure_text.h"

#include "text/number_text.h"

std::string firstFailureText(const core::SetResult& result) {
  return "step " + std::to_string(result.firstFailedStep) + ", t = " + text::shortestDecimal(result.firstFailedTime) + ": " +
         result.firstFailure;
}

std::string nanReadingText(const core::SetResult& result, Dialect dialect) {
  std::string list;
  int count = 0;
  for (std::size_t c = 0; c < result.firstNanSteps.size(); ++c) {
    // Step 0 marks a formula that read no NaN state.
    if (result.firstNanSteps[c] == 0) continue;
    // c + 1 gives the formula number as the user counts it. The count also places the commas and
    // picks singular or plural below.
    list += (count++ == 0 ? "" : ", ") + std::to_string(c + 1) + " (from step " +
            std::to_string(result.firstNanSteps[c]) + ")";
  }
  if (count == 0) return "";
  const std::string what = count == 1 ? "formula " + list + " read NaN states" : "formulas " + list + " read NaN states";
  if (dialect == Dialect::specified) {
    return what + "; the specified dialect finds a NaN in no range, so a verdict may rest on one "
                  "('logic', 'sound' leaves such verdicts -1)";
  }
  return what + "; no verdict rests on them: where one would, it is -1";
}

// Meant for a set with at least one failed step; failedSteps is not tested here.
std::string solverFailureText(const core::SetResult& result) {
  return std::to_string(result.failedSteps) + " of " + std::to_string(result.stepsSimulated) +
         " simulated steps failed (first: " + firstFailureText(result) +
         "); the verdicts read the states the solver reached";
}
