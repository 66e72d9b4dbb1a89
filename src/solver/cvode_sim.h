// Integration of the compiled-in model over a grid of output times.
#pragma once

#include "models/model.h"
#include "solver/solver_contract.h"

// Integrates the model's right-hand side (its odefun) from start (stateCount
// values) at time 0 through the output times grid[1..count-1] with a fresh
// BDF solver, and writes count rows of stateCount values to out: row 0 is
// start, row r the state at grid[r] (grid[0] is not read). params goes to the
// right-hand side as its user data, uncopied.
// Returns the number of output times whose solve failed; their rows still
// hold what the solver reached, and `firstFailure` (when given) receives the
// first of them. The model's events (when it has any) execute on the way,
// the run starting at time 0 (row 0 is start as given). A failed set-up throws solver::SetupError. When `stop` is
// given and answers true during a solve, the call throws solver::Interrupted.
int cvode_sim(const double* grid, int count, const double* start, const double* params, const models::Model& model,
              double* out, solver::SolveFailure* firstFailure = nullptr, const solver::StopCheck* stop = nullptr);
