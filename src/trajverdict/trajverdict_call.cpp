#include "trajverdict/trajverdict_call.h"

#include <cstddef>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/error.h"
#include "models/model.h"
#include "solver/fresh_step.h"
#include "trajverdict/run_loop.h"
#include "trajverdict/trajverdict_args.h"

namespace {

// The verdicts as a 1 x k row of the exact doubles 1, 0 and -1.
host::OwnedArray getMexArray(const std::vector<int>& verdicts) {
  host::OwnedArray row = host::OwnedArray::doubleMatrix(1, static_cast<int>(verdicts.size()));
  double* out = row.doubles();
  for (std::size_t c = 0; c < verdicts.size(); ++c) out[c] = static_cast<double>(verdicts[c]);
  return row;
}

void printSummary(const std::vector<int>& verdicts) {
  for (std::size_t c = 0; c < verdicts.size(); ++c) {
    host::print("TF " + std::to_string(c) + ": " + std::to_string(verdicts[c]) + "\n");
  }
}

}  // namespace

void runTrajverdict(const host::Arguments& in, host::Results& out, CVRhsFn rhs) {
  const TrajverdictArguments args = readArguments(in);
  std::vector<ModelChecker> checkers = buildCheckers(args.formulas);
  // Every step is a fresh solver over [0, dt]; a failed solve says so on the
  // console and the run goes on from what was reached.
  const Stepper step = [&args, rhs](const double* from, double* stepRecord) {
    const bool solved = solver::freshStep(from, args.params, args.dt, stepRecord, nullptr, rhs);
    if (!solved) host::print("Error...\n");
    return solved;
  };
  RunOutcome outcome;
  try {
    outcome = runChecks(checkers, args.x0, STATE_COUNT, args.nsteps, step);
  } catch (const solver::SetupError& e) {
    host::fail("", e.what());
  }
  if (outcome.stepBoundReached) printSummary(outcome.verdicts);
  out.set(0, getMexArray(outcome.verdicts));
}
