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
#include "run_command.h"
#include "runner_options.h"

namespace runner {

// What one stage of the run ended with on this rank.
struct Outcome {
  int status = exitDone;
  std::string message;
};

// The rows of the sets run, and how many of them each warning concerns.
struct Rows {
  std::string verdicts;  // rank 0: every set's row, in input order
  std::string status;
  long long setsWithFailedSteps = 0;  // this rank's sets
  long long refusedSets = 0;
  long long setsReadingNan = 0;
  // Sets whose derived parameters were given other values, and the first
  // of this rank's as "<set number> <its warning>".
  long long setsWithReplacedParams = 0;
  std::string firstReplaced;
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

Outcome runRankWork(const RankRun& run, Rows& rows);

}  // namespace runner
