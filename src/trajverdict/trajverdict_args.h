// Reading and checking the inputs of trajverdict(params, x0, nsteps, formulas, dt).
#pragma once

#include <string>
#include <vector>

#include "formula/model_checker.h"
#include "host/plugin.h"

// The inputs of a well-formed call; the arrays are the host's, read in place.
struct TrajverdictArguments {
  const double* params = nullptr;  // at least PARAM_COUNT values
  const double* x0 = nullptr;      // exactly STATE_COUNT values
  int nsteps = 0;                  // truncated toward zero; nsteps + 2 fits an int
  double dt = 0.0;
  std::vector<std::string> formulas;  // in cell order
};

// Refuses a call that is not well formed through host::fail, naming what is
// wrong, before anything is simulated.
TrajverdictArguments readArguments(const host::Arguments& in);

// One checker per formula, in order; a formula may name the model's states
// (STATE_NAMES). Refuses (host::fail) a formula the parser does not accept
// or one that reads a state the model does not have.
std::vector<ModelChecker> buildCheckers(const std::vector<std::string>& formulas);
