// One output step of the compiled-in model, taken the way trajverdict takes
// every step: a fresh solver from the step's start over [0, dt].
#pragma once

#include "models/model.h"
#include "solver/cvode_sim.h"

namespace solver {

// Writes the step record: `from` (STATE_COUNT values) followed by the state
// reached at time dt. Returns false when the solve failed (the record then
// holds what the solver reached; `failure`, when given, says how). A failed
// set-up throws SetupError; a solve that `stop` ends throws Interrupted.
bool freshStep(const double* from, const double* params, double dt, double* stepRecord,
               SolveFailure* failure = nullptr, CVRhsFn rhs = odefun, const StopCheck* stop = nullptr);

}  // namespace solver
