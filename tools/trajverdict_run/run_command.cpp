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
#include "result_rows.h"
#include "runner_errors.h"
#include "runner_options.h"
#include "set_selection.h"

namespace runner {

namespace {

// What one stage of the run ended with on this rank.
struct Outcome {
  int status = exitDone;
  std::string message;
};

void report(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
}

// Every rank learns whether any rank failed. Rank 0 prints its own message;
// another rank prints only a failure rank 0 did not have (a file its node
// cannot read, say), so a shared mistake is reported once.
int agreedStatus(const ProcessGroup& group, const Outcome& own, const std::string& program) {
  const long long rootFailed = group.sum(group.rank() == 0 && own.status != exitDone ? 1 : 0);
  const int worst = static_cast<int>(group.largest(own.status));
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

core::RunSettings settingsFor(const RunnerOptions& options, const std::vector<std::string>& formulas,
                              const models::Model& model) {
  core::RunSettings settings{};
  settings.model = &model;
  settings.nsteps = options.nsteps;
  settings.dt = options.dt;
  settings.formulas = formulas;
  settings.integration = options.integration;
  settings.dialect = options.dialect;
  // The status table carries each formula's degree of satisfaction.
  settings.robustness = !options.statusPath.empty() && options.dialect != Dialect::specified;
  settings.keepTrajectory = false;
  // Failed solves go to the status file and the summary line.
  settings.libraryReports = solver::LibraryReports::none;
  return settings;
}

// The CSV rows of this rank's sets (indices into the input), verdicts and status.
struct Rows {
  std::string verdicts;
  std::string status;
  long long setsWithFailedSteps = 0;
  long long refusedSets = 0;
  long long setsReadingNan = 0;
  // Sets whose derived parameters were given other values, and the first
  // of this rank's as "<set number> <its warning>".
  long long setsWithReplacedParams = 0;
  std::string firstReplaced;
};

Rows formatRows(const std::vector<std::size_t>& sets, const std::vector<core::SetResult>& results, bool withStatus,
                bool withRobustness) {
  Rows rows;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    appendVerdictRow(rows.verdicts, sets[k], results[k]);
    if (withStatus) appendStatusRow(rows.status, sets[k], results[k], withRobustness);
    if (results[k].failedSteps > 0) ++rows.setsWithFailedSteps;
    if (results[k].refused) ++rows.refusedSets;
    const std::vector<int>& nan = results[k].firstNanSteps;
    if (std::any_of(nan.begin(), nan.end(), [](int step) { return step != 0; })) ++rows.setsReadingNan;
    if (!results[k].warnings.empty() && rows.setsWithReplacedParams++ == 0) {
      rows.firstReplaced = std::to_string(sets[k] + 1) + " " + results[k].warnings.front() + "\n";
    }
  }
  return rows;
}

// Runs this rank's share and formats its rows; an interrupt (here or on any
// rank, as the vote says) leaves the rows empty and the outcome fine, for
// the caller to settle with the other ranks.
Outcome runSets(const RunnerOptions& options, const models::Model& model, const RankShare& share,
                bool showsProgress, const InterruptWatch& watch, InterruptVote& vote, Rows& rows,
                const std::string& program) {
  std::vector<const double*> params;
  std::vector<const double*> x0s;
  for (std::size_t k = 0; k < share.sets.size(); ++k) {
    params.push_back(share.params.row(k));
    x0s.push_back(share.x0.row(share.x0.rows == 1 ? 0 : k));
  }
  ProgressBar bar(showsProgress && ::isatty(STDERR_FILENO) == 1, stderr);
  core::Monitor monitor;
  monitor.interruptRequested = [&watch, &vote] { return vote.poll(watch.signalNumber()) != 0; };
  monitor.progress = [&bar](std::size_t done, std::size_t total) { bar.update(done, total); };
  monitor.fewerThreads = [&program](const std::string& note) { report(program, "warning: " + note); };
  try {
    const std::vector<core::SetResult> results =
        core::runBatch(settingsFor(options, share.formulas, model), params, x0s, options.threads, monitor);
    rows = formatRows(share.sets, results, !options.statusPath.empty(), options.dialect != Dialect::specified);
  } catch (const core::Interrupted&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {exitRunFailed, "out of memory"};
  } catch (const std::exception& e) {
    return {exitRunFailed, std::string("the run failed: ") + e.what()};
  }
  return {};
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
int writeOutputs(const RunnerOptions& options, std::size_t formulaCount, const Rows& all,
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

// The first of the sets each rank names ("<set number> <warning>" lines):
// the summary line of the sets whose derived parameters were replaced.
void warnAboutReplacedParams(const std::string& program, long long replaced, const std::string& firstOfEachRank,
                             std::size_t total) {
  if (replaced == 0) return;
  std::size_t firstSet = 0;
  std::string firstWarning;
  std::size_t start = 0;
  while (start < firstOfEachRank.size()) {
    std::size_t end = firstOfEachRank.find('\n', start);
    if (end == std::string::npos) end = firstOfEachRank.size();
    const std::string line = firstOfEachRank.substr(start, end - start);
    const std::size_t space = line.find(' ');
    const std::size_t set = std::stoul(line.substr(0, space));
    if (firstSet == 0 || set < firstSet) {
      firstSet = set;
      firstWarning = line.substr(space + 1);
    }
    start = end + 1;
  }
  report(program, "warning: " + core::replacedParamsSummary(static_cast<std::size_t>(replaced), total, firstSet,
                                                            firstWarning));
}

struct SetCounts {
  long long failed = 0;
  long long refused = 0;
  long long readingNan = 0;
};

void warnAboutSets(const std::string& program, const SetCounts& counts, std::size_t total,
                   const RunnerOptions& options) {
  const long long failed = counts.failed;
  const long long refused = counts.refused;
  const std::string where = options.statusPath.empty() ? " (--status FILE lists them)" : " (see " + options.statusPath + ")";
  if (failed > 0) {
    report(program, "warning: " + std::to_string(failed) + " of " + std::to_string(total) +
                        " sets had failed solver steps" + where);
  }
  if (refused > 0) {
    report(program, "warning: " + std::to_string(refused) + " of " + std::to_string(total) + " sets were refused" + where);
  }
  if (counts.readingNan > 0) {
    const std::string what = options.dialect == Dialect::specified
                                 ? "; the specified dialect finds a NaN in no range, so a verdict may rest on one"
                                 : "; no verdict rests on them: where one would, it is -1";
    report(program, "warning: " + std::to_string(counts.readingNan) + " of " + std::to_string(total) +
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
  Rows rows;
  InterruptVote vote(group);
  const models::Model tuned = core::withTolerances(model, options.relativeTolerance, options.absoluteTolerance);
  const Outcome running = runSets(options, tuned, share, group.rank() == 0, watch, vote, rows, program);
  vote.finish(watch.signalNumber());
  if (const int status = agreedStatus(group, running, program); status != exitDone) return status;

  if (const int status = agreedInterrupt(group, watch, program); status != exitDone) return status;

  Rows all;
  all.verdicts = group.gather(rows.verdicts);
  all.status = group.gather(rows.status);
  SetCounts counts;
  counts.failed = group.sum(rows.setsWithFailedSteps);
  counts.refused = group.sum(rows.refusedSets);
  counts.readingNan = group.sum(rows.setsReadingNan);
  const long long replaced = group.sum(rows.setsWithReplacedParams);
  const std::string firstReplaced = group.gather(rows.firstReplaced);
  if (group.rank() != 0) return exitDone;
  const int status = writeOutputs(options, share.formulas.size(), all, watch, program);
  if (status == exitDone) {
    warnAboutSets(program, counts, share.shardSize, options);
    warnAboutReplacedParams(program, replaced, firstReplaced, share.shardSize);
  }
  return status;
}

}  // namespace runner
