#include "rank_work.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include "chunk_exchange.h"
#include "core/batch.h"
#include "progress_bar.h"
#include "result_rows.h"
#include "set_selection.h"

namespace runner {

namespace {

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

// What every chunk of a rank shares: the settings, the threads, and the
// monitor that polls for interrupts (and, on rank 0, answers the others).
struct ChunkRunner {
  const RankRun& run;
  core::RunSettings settings;
  int threads;
  core::Monitor monitor;

  ChunkRows operator()(const ChunkInputs& chunk) const {
    const std::vector<core::SetResult> results = core::runBatch(settings, chunk.params, chunk.x0s, threads, monitor);
    return formatRows(chunk.sets, results, !run.options.statusPath.empty(), run.options.dialect != Dialect::specified);
  }
};

ChunkRunner chunkRunner(const RankRun& run) {
  ChunkRunner runner{run, settingsFor(run.options, run.share.formulas, run.model),
                     run.options.threads > 0 ? run.options.threads : core::availableCores(), {}};
  const InterruptWatch& watch = run.watch;
  InterruptVote& vote = run.vote;
  runner.monitor.interruptRequested = [&watch, &vote] { return vote.poll(watch.signalNumber()) != 0; };
  // Said once, not for every chunk.
  auto warned = std::make_shared<bool>(false);
  const std::string& program = run.program;
  runner.monitor.fewerThreads = [warned, &program](const std::string& note) {
    if (*warned) return;
    *warned = true;
    std::fprintf(stderr, "%s: warning: %s\n", program.c_str(), note.c_str());
  };
  return runner;
}

// Runs `work`; an interrupt leaves the outcome fine (the vote settles it),
// anything else thrown is this rank's failure.
template <class Work>
Outcome guarded(Work&& work) {
  try {
    work();
  } catch (const core::Interrupted&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {exitRunFailed, "out of memory"};
  } catch (const std::exception& e) {
    return {exitRunFailed, std::string("the run failed: ") + e.what()};
  }
  return {};
}

Outcome runAsRoot(const RankRun& run, ChunkRows& all) {
  const RankShare& share = run.share;
  SetDispenser dispenser(share.sets.size(), run.group.size());
  ChunkServer server(run.group, share, dispenser);
  std::map<std::size_t, ChunkRows>& byChunk = server.rowsByChunk();
  ChunkRunner runChunk = chunkRunner(run);
  const auto poll = runChunk.monitor.interruptRequested;
  runChunk.monitor.interruptRequested = [&server, poll] {
    server.serve(true);
    return poll();
  };
  // The others' asks are answered between polls: often enough that no
  // rank waits long for its next chunk.
  if (run.group.size() > 1) runChunk.monitor.pollInterval = std::chrono::milliseconds(1);
  ProgressBar bar(::isatty(STDERR_FILENO) == 1, stderr);
  std::size_t ownDone = 0;
  runChunk.monitor.progress = [&](std::size_t done, std::size_t) {
    bar.update(ownDone + done + server.setsBroughtBack(), share.sets.size());
  };
  Outcome outcome = guarded([&] {
    for (Part part = dispenser.next(runChunk.threads); part.end > part.begin; part = dispenser.next(runChunk.threads)) {
      byChunk[part.begin] = runChunk(localChunk(share, part));
      ownDone += part.end - part.begin;
      server.serve(true);
    }
  });
  // The others end their chunks; whatever they ask now gets no more once
  // this rank failed or some rank was interrupted.
  while (!server.othersLeft()) {
    const bool handingOut = outcome.status == exitDone && run.vote.poll(run.watch.signalNumber()) == 0;
    server.serve(handingOut);
    if (!server.othersLeft()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (outcome.status == exitDone && run.vote.poll(run.watch.signalNumber()) == 0) {
    for (const auto& [begin, rows] : byChunk) {
      all.verdicts += rows.verdicts;
      all.status += rows.status;
      all.setCount += rows.setCount;
      all.tallies.addLater(rows.tallies);
    }
  }
  return outcome;
}

Outcome runAsOther(const RankRun& run) {
  ChunkClient client(run.share);
  ChunkRunner runChunk = chunkRunner(run);
  const auto poll = runChunk.monitor.interruptRequested;
  runChunk.monitor.interruptRequested = [&client, poll] {
    client.collect();
    return poll();
  };
  // Often enough that a chunk's successor is mostly taken in before it is needed.
  runChunk.monitor.pollInterval = std::chrono::milliseconds(10);
  ChunkRows finished;
  client.ask(runChunk.threads, finished);
  bool answerPending = true;
  const Outcome outcome = guarded([&] {
    for (ChunkInputs chunk = client.receive(); !chunk.sets.empty(); chunk = client.receive()) {
      // The next chunk is asked for now, so that it is there when this one ends.
      client.ask(runChunk.threads, finished);
      finished = runChunk(chunk);
    }
    answerPending = false;
  });
  if (answerPending) client.receive();  // the chunk is not run: the run does not go on
  client.leave(outcome.status == exitDone ? finished : ChunkRows{});
  return outcome;
}

}  // namespace

Outcome runRankWork(const RankRun& run, ChunkRows& all) {
  return run.group.rank() == 0 ? runAsRoot(run, all) : runAsOther(run);
}

}  // namespace runner
