// What each rank does with the sets of a run. Rank 0 hands the sets out in
// chunks (SetDispenser), runs chunks of its own between answering the other
// ranks, and puts every row back in input order; another rank asks for
// chunks and runs them until none is left. A run of one process is rank 0
// alone, taking every set at once. An interrupt (here, or on any rank as
// the vote says) or a failure ends a rank's work early, with its rows
// incomplete; the caller settles the outcome with the other ranks.
#pragma once

#include <string>

#include "interrupt_watch.h"
#include "models/model.h"
#include "process_group.h"
#include "rank_share.h"
#include "result_rows.h"
#include "run_command.h"
#include "runner_options.h"

namespace runner {

// What one stage of the run ended with on this rank.
struct Outcome {
  int status = exitDone;
  std::string message;
};

// Everything a rank's work reads.
struct RankRun {
  const RunnerOptions& options;
  const models::Model& model;
  const RankShare& share;
  const ProcessGroup& group;
  const InterruptWatch& watch;
  InterruptVote& vote;
  const std::string& program;  // for warnings on standard error
};

// On rank 0, `all` receives every set's rows in input order and the tallies
// of all sets; on the others it stays empty.
Outcome runRankWork(const RankRun& run, ChunkRows& all);

}  // namespace runner
