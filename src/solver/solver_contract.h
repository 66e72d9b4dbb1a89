// What the callers of the integration drivers share with them, free of any
// solver-library type: how a solve is stopped (StopCheck, Interrupted),
// bounded (the work limit) and reported (LibraryReports), and how it fails
// (SetupError, SolveFailure, solverFlagName).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace solver {

// A solver set-up call that did not succeed; what() is its "ERROR: ..."
// message. Everything the driver created is released before it is thrown.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A solve that was asked to stop (the caller's stop check answered true).
// Everything the driver created is released before it is thrown.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// Answers true when the integration in progress should end at once; called
// from inside the solve every few hundred model evaluations.
using StopCheck = std::function<bool()>;

// Where the library's own reports of its failures and warnings go: the
// process's standard error stream (the library's default), or nowhere, for
// callers that report failed solves themselves.
enum class LibraryReports { toStandardError, none };

// Most right-hand-side evaluations one output time may take. An ordinary
// step takes hundreds; a step length the solver cannot resolve (denormal,
// or so long that even 1e9 internal steps do not reach it) would otherwise
// run for minutes to hours. Reaching it fails the solve with workLimitFlag.
constexpr long maxEvaluationsPerOutput = 200000L;

// The flag of a solve ended by the work limit; no solver flag has this value.
constexpr int workLimitFlag = -1000;

// The flag of a solve that the model's events ended: a delay that is
// negative or not a number, or events that keep executing at one time.
constexpr int eventFailureFlag = -1001;

// The first output time whose solve failed.
struct SolveFailure {
  int outputIndex = 0;  // r, the grid position
  int flag = 0;         // the solver's (negative) return flag, or workLimitFlag
};

// The solver's name for one of its return flags, e.g. "CV_TOO_MUCH_WORK";
// workLimitFlag is described in words.
std::string solverFlagName(int flag);

}  // namespace solver
