// Reading and checking the inputs of
// trajverdict(params, x0, nsteps, formulas, dt[, options]).
#pragma once

#include <string>
#include <vector>

#include "core/batch.h"
#include "host/plugin.h"
#include "models/model.h"

// The inputs of a well-formed call; the arrays are the host's, read in place.
struct TrajverdictArguments {
  const double* params = nullptr;  // at least the model's paramCount finite values
  std::size_t paramCount = 0;      // as given
  const double* x0 = nullptr;      // exactly stateCount finite values
  int nsteps = 0;                  // truncated toward zero; nsteps + 2 fits an int
  double dt = 0.0;
  std::vector<std::string> formulas;  // in cell order
  bool quiet = false;                 // no "TF" or "Error..." lines, no library reports
  core::Integration integration = core::Integration::fresh;
  Dialect dialect = Dialect::specified;  // option 'logic'
  // Options 'reltol' and 'abstol'; 0: the model's own.
  double relativeTolerance = 0.0;
  double absoluteTolerance = 0.0;
};

// Refuses a call that is not well formed through host::fail, naming what is
// wrong, before anything is simulated. A call with options or details
// (`extended`) also meets the rules of every extension (a step count of at
// least 1, a step length above 0); the five-argument call takes any.
TrajverdictArguments readArguments(const host::Arguments& in, const models::Model& model, bool extended);

