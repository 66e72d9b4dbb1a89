#include "trajverdict/trajverdict_call.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/solver_tolerances.h"
#include "host/console.h"
#include "host/error.h"
#include "host/interrupt.h"
#include "host/warning.h"
#include "trajverdict/details.h"
#include "trajverdict/failure_text.h"
#include "trajverdict/run_failures.h"
#include "trajverdict/trajverdict_args.h"

namespace {

void printSummary(const std::vector<int>& verdicts) {
  for (std::size_t c = 0; c < verdicts.size(); ++c) {
    host::print("TF " + std::to_string(c) + ": " + std::to_string(verdicts[c]) + "\n");
  }
}

// Says once per session (while the plug-in stays loaded) that params holds
// more values than the build reads: a longer vector is accepted, as it always
// was, but is often one meant for another model. This flag is the plug-in's
// only state that outlives a call.
void reportExtraParams(std::size_t given, const models::Model& model) {
  static std::atomic<bool> reported{false};
  if (given <= static_cast<std::size_t>(model.paramCount) || reported.exchange(true)) return;
  host::warn("trajverdict:extraParams", "params holds " + std::to_string(given) + " values; this build (" +
                                            model.name + ") reads the first " + std::to_string(model.paramCount) +
                                            " (said once per session)");
}

core::SetResult runSet(const core::RunSettings& settings, const TrajverdictArguments& args) {
  // The run is on the host's thread, so it may ask the host directly.
  const solver::StopCheck interrupted = [] { return host::interruptRequested(); };
  return withHostErrors("trajverdict", [&] { return core::runOneSet(settings, args.params, args.x0, interrupted); });
}

}  // namespace

void runTrajverdict(const host::Arguments& in, host::Results& out, const models::Model& model) {
  const TrajverdictArguments args = readArguments(in, model, out.wanted(1));
  core::RunSettings settings;
  settings.nsteps = args.nsteps;
  settings.dt = args.dt;
  settings.formulas = args.formulas;
  settings.integration = args.integration;
  settings.dialect = args.dialect;
  // The model is copied only for a call that gives tolerances of its own:
  // copying its name tables costs more than 1 % of a fast-mode call.
  std::optional<models::Model> tuned;
  if (args.relativeTolerance > 0 || args.absoluteTolerance > 0) {
    tuned = core::withTolerances(model, args.relativeTolerance, args.absoluteTolerance);
  }
  settings.model = tuned ? &*tuned : &model;
  settings.keepTrajectory = out.wanted(1);
  // The details carry each formula's degree of satisfaction where the
  // dialect has one; the run then goes on to every formula's horizon.
  settings.robustness = out.wanted(1) && args.dialect != Dialect::specified;
  // Quiet keeps the solver library's own reports of failures off standard
  // error as well; the warning and the status still tell.
  if (args.quiet) settings.libraryReports = solver::LibraryReports::none;
  const core::SetResult result = runSet(settings, args);

  reportExtraParams(args.paramCount, model);
  // Every failed solve says so on the console, and the run went on from
  // what was reached.
  if (!args.quiet) {
    for (int k = 0; k < result.failedSteps; ++k) host::print("Error...\n");
  }
  if (result.failedSteps > 0) host::warn("trajverdict:solverFailure", solverFailureText(result));
  if (const std::string nan = nanReadingText(result, args.dialect); !nan.empty()) host::warn("trajverdict:nanState", nan);
  for (const std::string& w : result.warnings) host::warn("trajverdict:derivedParams", w);
  if (result.stepBoundReached && !args.quiet) printSummary(result.verdicts);
  out.set(0, details::row(result.verdicts));
  if (out.wanted(1)) {
    const details::Fields fields = details::fieldsFor(model, true, false, settings.robustness);
    host::OwnedArray more = host::OwnedArray::structMatrix(1, 1, details::fieldNames(fields));
    details::fill(more, 0, result, fields, model);
    out.set(1, std::move(more));
  }
}
