// Reading and checking the inputs of trajverdict(params, x0, nsteps, formulas, dt).
#pragma once

#include <memory>
#include <vector>

#include "formula/model_checker.h"
#include "host/mex_api.h"

// A well-formed call: the host's data, read in place, and one checker per
// formula in cell order, each built from an accepted formula.
struct CheckerCall {
  const double* params = nullptr;  // at least PARAM_COUNT values
  const double* x0 = nullptr;      // exactly STATE_COUNT values
  int nsteps = 0;                  // truncated toward zero; nsteps + 2 fits an int
  double dt = 0.0;
  std::vector<std::unique_ptr<ModelChecker>> checkers;
};

// Refuses a call that is not well formed through host::fail, naming what is
// wrong, before anything is simulated.
CheckerCall readArguments(int nrhs, const mxArray* prhs[]);
