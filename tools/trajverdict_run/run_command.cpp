#include "run_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "core/batch.h"
#include "core/derived_params.h"
#include "core/solver_tolerances.h"
#include "formula_file.h"
#include "interrupt_watch.h"
#include "number_table.h"
#include "output_target.h"
#include "pending_output.h"
#include "progress_bar.h"
#include "rank_share.h"
#include "rank_work.h"
#include "result_rows.h"
#include "runner_errors.h"
#include "runner_options.h"
#include "set_selection.h"

namespace runner {

namespace {

void report(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
}

// Every rank learns whether any rank failed. Rank 0 prints its own message;
// another rank prints only a failure rank 0 did not have (a file its node
// cannot read, say), so a shared mistake is reported once.
int agreedStatus(const ProcessGroup& group, const Outcome& own, const std::string& program) {
  // One exchange: whether rank 0 failed (only rank 0 can say yes), and the worst status.
  std::vector<long long> agreed = {group.rank() == 0 && own.status != exitDone ? 1 : 0, own.status};
  group.largest(agreed);
  const long long rootFailed = agreed[0];
  const int worst = static_cast<int>(agreed[1]);
  if (own.status != exitDone && (group.rank() == 0 || rootFailed == 0)) {
    report(program, group.size() > 1 ? "rank " + std::to_string(group.rank()) + ": " + own.message : own.message);
  }
  return worst;
}

Inputs readInputs(const RunnerOptions& options, const models::Model& model, const StopCheck& stop) {
  Inputs inputs;
  inputs.formulas =
      readFormulaFile(options.formulasPath, model, options.dialect, options.dt, stop);
  inputs.params = readNumberTable(options.paramsPath, static_cast<std::size_t>(model.paramCount),
                                  "(the parameters of " + model.name + ")", stop);
  inputs.x0 = readNumberTable(options.x0Path, static_cast<std::size_t>(model.stateCount),
                              "(the initial state of " + model.name + ")", stop);
  if (inputs.x0.rows != 1 && inputs.x0.rows != inputs.params.rows) {
    throw InputError(options.x0Path + ": holds " + std::to_string(inputs.x0.rows) +
                     " initial states; expected 1 (shared by every set) or " + std::to_string(inputs.params.rows) +
                     " (one per parameter set in " + options.paramsPath + ")");
  }
  return inputs;
}

int interruptedStatus(int signal) { return 128 + signal; }

// Every rank leaves if any was interrupted: its part of the inputs or of the
// rows is then incomplete.
int agreedInterrupt(const ProcessGroup& group, const InterruptWatch& watch, const std::string& program) {
  const int signal = static_cast<int>(group.largest(watch.signalNumber()));
  if (signal == 0) return exitDone;
  if (group.rank() == 0) report(program, "interrupted; nothing written");
  return interruptedStatus(signal);
}

// Rank 0 writes both files whole, then renames them into place; an interrupt
// that arrives before the renames still leaves nothing behind.
int writeOutputs(const RunnerOptions& options, std::size_t formulaCount, const ChunkRows& all,
                 const InterruptWatch& watch, const std::string& program) {
  const auto stopped = [&watch] { return watch.requested(); };
  const auto interrupted = [&] {
    report(program, "interrupted; nothing written");
    return interruptedStatus(watch.signalNumber());
  };
  try {
    PendingOutput verdicts(options.outPath, verdictHeader(formulaCount) + all.verdicts, stopped);
    std::unique_ptr<PendingOutput> status;
    if (!options.statusPath.empty()) {
      status = std::make_unique<PendingOutput>(options.statusPath, statusHeader(formulaCount, options.dialect != Dialect::specified) + all.status, stopped);
    }
    if (watch.requested()) return interrupted();
    verdicts.commit();
    if (status) status->commit();
  } catch (const OutputError& e) {
    if (watch.requested()) return interrupted();
    report(program, e.what());
    return exitBadOutput;
  }
  return exitDone;
}

// The summary line of the sets whose derived parameters were replaced.
void warnAboutReplacedParams(const std::string& program, const SetTallies& tallies, std::size_t total) {
  if (tallies.setsWithReplacedParams == 0) return;
  report(program, "warning: " + core::replacedParamsSummary(static_cast<std::size_t>(tallies.setsWithReplacedParams),
                                                            total, tallies.firstReplacedSet,
                                                            tallies.firstReplacedWarning));
}

void warnAboutSets(const std::string& program, const SetTallies& counts, std::size_t total,
                   const RunnerOptions& options) {
  const long long failed = counts.setsWithFailedSteps;
  const long long refused = counts.refusedSets;
  const std::string where = options.statusPath.empty() ? " (--status FILE lists them)" : " (see " + options.statusPath + ")";
  if (failed > 0) {
    report(program, "warning: " + std::to_string(failed) + " of " + std::to_string(total) +
                        " sets had failed solver steps" + where);
  }
  if (refused > 0) {
    report(program, "warning: " + std::to_string(refused) + " of " + std::to_string(total) + " sets were refused" + where);
  }
  if (counts.setsReadingNan > 0) {
    const std::string what = options.dialect == Dialect::specified
                                 ? "; the specified dialect finds a NaN in no range, so a verdict may rest on one"
                                 : "; no verdict rests on them: where one would, it is -1";
    report(program, "warning: " + std::to_string(counts.setsReadingNan) + " of " + std::to_string(total) +
                        " sets read NaN states" + what + where);
  }
}

}  // namespace

int runCommand(const std::vector<std::string>& args, const std::string& program, const ProcessGroup& group,
               const models::Model& model) {
  const InterruptWatch watch;
  // Ranks started differently (another model or other arguments) stop here,
  // before a rank could fail alone or wait for a collective call the others skip.
  Outcome starting;
  if (std::string difference = startDifference(group, args, model); !difference.empty()) {
    starting = {exitUsage, std::move(difference)};
  }
  if (const int status = agreedStatus(group, starting, program); status != exitDone) return status;
  RunnerOptions options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& e) {
    // Every rank has the same command line; one message is enough.
    if (group.rank() == 0) report(program, e.what());
    return exitUsage;
  }
  if (options.help) {
    if (group.rank() == 0) {
      std::fputs(helpText(program, model.name, model.description, model.stateCount, model.paramCount).c_str(), stdout);
    }
    return exitDone;
  }

  Inputs inputs;
  Outcome reading;
  try {
    // Rank 0 alone reads, and writes: it refuses outputs it cannot write
    // before any work.
    if (group.rank() == 0) {
      checkOutputs(options.outPath, options.statusPath);
      inputs = readInputs(options, model, [&watch] { return watch.requested(); });
    }
  } catch (const UsageError& e) {
    reading = {exitUsage, e.what()};
  } catch (const OutputError& e) {
    reading = {exitBadOutput, e.what()};
  } catch (const ReadingStopped&) {
    // Settled with the other ranks below.
  } catch (const InputError& e) {
    reading = {exitBadInput, e.what()};
  } catch (const std::bad_alloc&) {
    reading = {exitRunFailed, "out of memory while reading the inputs"};
  }
  if (const int status = agreedStatus(group, reading, program); status != exitDone) return status;
  if (const int status = agreedInterrupt(group, watch, program); status != exitDone) return status;

  const RankShare share = shareInputs(group, inputs, options);
  ChunkRows rows;
  InterruptVote vote(group);
  const models::Model tuned = core::withTolerances(model, options.relativeTolerance, options.absoluteTolerance);
  const Outcome running = runRankWork({options, tuned, share, group, watch, vote, program}, rows);
  vote.finish(watch.signalNumber());
  if (const int status = agreedStatus(group, running, program); status != exitDone) return status;

  if (const int status = agreedInterrupt(group, watch, program); status != exitDone) return status;

  if (group.rank() != 0) return exitDone;
  const int status = writeOutputs(options, share.formulas.size(), rows, watch, program);
  if (status == exitDone) {
    warnAboutSets(program, rows.tallies, share.sets.size(), options);
    warnAboutReplacedParams(program, rows.tallies, share.sets.size());
  }
  return status;
}

}  // namespace runner
