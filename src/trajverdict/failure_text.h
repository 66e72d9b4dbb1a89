// How a set's failed solves are told to the user.
#pragma once

#include <string>

#include "core/batch.h"

// "3 of 12 simulated steps failed (first: step 4, t = 3: CV_CONV_FAILURE);
// the verdicts read the states the solver reached".
std::string solverFailureText(const core::SetResult& result);

// "step 4, t = 3: CV_CONV_FAILURE"
std::string firstFailureText(const core::SetResult& result);

// Which formulas read NaN states, and what that did to their verdicts:
// "formulas 1 (from step 12), 3 (from step 14) read NaN states; no verdict
// rests on them: where one would, it is -1"; empty when none did.
std::string nanReadingText(const core::SetResult& result, Dialect dialect);
