// What each rank of a run works on. Rank 0 alone reads the input files and
// hands the other ranks chunks of the sets with their rows, so ranks never
// run on inputs that differ (a file that changed between reads, a node that
// sees another copy); ranks started with other arguments or another model
// are stopped before any work.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formula_file.h"
#include "models/model.h"
#include "number_table.h"
#include "process_group.h"
#include "runner_options.h"
#include "set_selection.h"

namespace runner {

// The files as rank 0 read them.
struct Inputs {
  NumberTable params;
  NumberTable x0;
  std::vector<FormulaLine> formulas;
};

// What every rank knows of the run, and the rows it holds: rank 0 keeps the
// tables as read; the others hold only the initial state when one row is
// shared by every set, and receive the rows of each chunk they run.
struct RankShare {
  std::vector<std::string> formulas;
  std::vector<std::size_t> sets;  // the shard's sets, 0-based indices into the input, in order
  NumberTable params;             // rank 0: every row read; the others: none
  NumberTable x0;                 // rank 0: as read; the others: the shared row, or none
  std::size_t paramWidth = 0;
  std::size_t stateWidth = 0;
  bool sharedState = false;  // one initial state for every set
};

// One chunk of a rank's work: its sets (indices into the input), each set's
// parameter and initial-state row, and the rows received for it (which the
// pointers may point into).
struct ChunkInputs {
  std::vector<std::size_t> sets;
  std::vector<const double*> params;
  std::vector<const double*> x0s;
  std::vector<double> receivedRows;
};

// Empty when every rank was started with rank 0's arguments and model;
// otherwise, on the ranks that differ, what differs ("argument 3 is ... here,
// ... on rank 0"). Every rank calls it.
std::string startDifference(const ProcessGroup& group, const std::vector<std::string>& args,
                            const models::Model& model);

// Every rank calls it after rank 0 has read `inputs` (the other ranks pass
// an empty Inputs); rank 0's tables are consumed.
RankShare shareInputs(const ProcessGroup& group, Inputs& inputs, const RunnerOptions& options);

// The rows rank 0 sends for the sets at positions `part` of share.sets:
// their parameter rows, then their initial states unless one is shared.
std::vector<double> chunkRows(const RankShare& share, const Part& part);
// The chunk at `part` from rank 0's tables, or from the rows it sent.
ChunkInputs localChunk(const RankShare& share, const Part& part);
ChunkInputs receivedChunk(const RankShare& share, const Part& part, std::vector<double> rows);

}  // namespace runner
