// Integration of the compiled-in model over a grid of output times.
#pragma once

#include <cvodes/cvodes.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "models/model.h"
#include "solver/solver_setup.h"

namespace solver {

// A solve that was asked to stop (the caller's stop check answered true).
// Everything the driver created is released before it is thrown.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// Answers true when the integration in progress should end at once; called
// from inside the solve every few hundred model evaluations.
using StopCheck = std::function<bool()>;

// Most right-hand-side evaluations one output time may take. An ordinary
// step takes hundreds; a step length the solver cannot resolve (denormal,
// or so long that even 1e9 internal steps do not reach it) would otherwise
// run for minutes to hours. Reaching it fails the solve with workLimitFlag.
constexpr long maxEvaluationsPerOutput = 200000L;

// The flag of a solve ended by the work limit; no solver flag has this value.
constexpr int workLimitFlag = -1000;

// The first output time whose solve failed.
struct SolveFailure {
  int outputIndex = 0;  // r, the grid position
  int flag = 0;         // the solver's (negative) return flag, or workLimitFlag
};

// The solver's name for one of its return flags, e.g. "CV_TOO_MUCH_WORK";
// workLimitFlag is described in words.
std::string solverFlagName(int flag);

}  // namespace solver

// Integrates the model's right-hand side (its odefun) from start (stateCount
// values) at time 0 through the output times grid[1..count-1] with a fresh
// BDF solver, and writes count rows of stateCount values to out: row 0 is
// start, row r the state at grid[r] (grid[0] is not read). params goes to the
// right-hand side as its user data, uncopied.
// Returns the number of output times whose solve failed; their rows still
// hold what the solver reached, and `firstFailure` (when given) receives the
// first of them. A failed set-up throws solver::SetupError. When `stop` is
// given and answers true during a solve, the call throws solver::Interrupted.
int cvode_sim(const double* grid, int count, const double* start, const double* params, const models::Model& model,
              double* out, solver::SolveFailure* firstFailure = nullptr, const solver::StopCheck* stop = nullptr);
