// What each rank of a run works on. Rank 0 alone reads the input files and
// sends every other rank its part, so ranks never run on inputs that differ
// (a file that changed between reads, a node that sees another copy); ranks
// started with other arguments or another model are stopped before any work.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formula_file.h"
#include "models/model.h"
#include "number_table.h"
#include "process_group.h"
#include "runner_options.h"

namespace runner {

// The files as rank 0 read them.
struct Inputs {
  NumberTable params;
  NumberTable x0;
  std::vector<FormulaLine> formulas;
};

// One rank's part: its sets (0-based indices into the whole input, in
// order), their parameter rows, and the initial states (one row shared by
// every set, or one row per set of the part).
struct RankShare {
  std::vector<std::string> formulas;
  std::vector<std::size_t> sets;
  NumberTable params;
  NumberTable x0;
  std::size_t shardSize = 0;  // sets of this job's shard, over all ranks
};

// Empty when every rank was started with rank 0's arguments and model;
// otherwise, on the ranks that differ, what differs ("argument 3 is ... here,
// ... on rank 0"). Every rank calls it.
std::string startDifference(const ProcessGroup& group, const std::vector<std::string>& args,
                            const models::Model& model);

// Every rank calls it after rank 0 has read `inputs` (the other ranks pass
// an empty Inputs); rank 0's tables are consumed.
RankShare shareInputs(const ProcessGroup& group, Inputs& inputs, const RunnerOptions& options);

}  // namespace runner
