/*
 * Gets every rank to agree on the run, then turns positions in the shard into rows to compute on.
 * The start check and the sharing of inputs are built on broadcasts, so all ranks must go through
 * them in the same order. After that no call here communicates: rank 0 either points into its own
 * tables or packs a chunk's rows into one flat block, and the receiving rank rebuilds the same
 * pointers from that block. Packing and unpacking must keep the same layout.
 */
#include "rank_share.h"

#include <algorithm>
#include <utility>

#include "set_selection.h"

namespace runner {

namespace {

// The model and the arguments, each ended by a NUL (no argument holds one).
std::string startText(const std::vector<std::string>& args, const models::Model& model) {
  std::string text = model.name + '\0' + std::to_string(model.stateCount) + '\0' + std::to_string(model.paramCount);
  text += '\0';
  for (const std::string& arg : args) text += arg + '\0';
  return text;
}

NumberTable tableOf(std::vector<double> values, std::size_t width) {
  NumberTable table;
  table.width = width;
  // The row count is taken before the move below, which empties values; a width of 0 gives no rows
  // instead of a division by zero.
  table.rows = width == 0 ? 0 : values.size() / width;
  table.values = std::move(values);
  return table;
}

// Undoes startText. An empty argument survives as an empty field, while text after the last NUL
// would be dropped, so each field needs its terminator.
std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    out.push_back(text.substr(start, end - start));
  }
  return out;
}

std::string describe(const std::vector<std::string>& own, const std::vector<std::string>& root) {
  static const char* const modelFields[] = {"the model", "the model's state count", "the model's parameter count"};
  // Running to the longer list also finds an argument that only one side has. Fields 0 to 2
  // describe the model, so k = 3 is reported as argument 1.
  for (std::size_t k = 0; k < std::max(own.size(), root.size()); ++k) {
    // The quotes keep an argument spelled missing apart from one that is absent.
    const std::string here = k < own.size() ? "'" + own[k] + "'" : "missing";
    const std::string there = k < root.size() ? "'" + root[k] + "'" : "missing";
    if (here == there) continue;
    const std::string what = k < 3 ? modelFields[k] : "argument " + std::to_string(k - 2);
    return "this rank was started differently from rank 0: " + what + " is " + here + " here, " + there +
           " on rank 0";
  }
  return {};
}

}  // namespace

std::string startDifference(const ProcessGroup& group, const std::vector<std::string>& args,
                            const models::Model& model) {
  const std::string own = startText(args, model);
  std::string root = own;
  // Rank 0 gets its own text back and so never reports a difference; each other rank compares
  // itself with rank 0.
  group.broadcast(root);
  return own == root ? std::string() : describe(fields(own), fields(root));
}

RankShare shareInputs(const ProcessGroup& group, Inputs& inputs, const RunnerOptions& options) {
  RankShare share;
  // Sizes first: every rank then knows the same shard.
  std::vector<long long> sizes = {static_cast<long long>(inputs.params.rows), static_cast<long long>(inputs.params.width),
                                  static_cast<long long>(inputs.x0.rows), static_cast<long long>(inputs.x0.width)};
  group.broadcast(sizes);
  std::string formulaText;
  // A newline ends each formula in the joined text, so a formula that held one would arrive as
  // two.
  for (const FormulaLine& f : inputs.formulas) formulaText += f.text + '\n';
  group.broadcast(formulaText);
  for (std::size_t start = 0, end; (end = formulaText.find('\n', start)) != std::string::npos; start = end + 1) {
    share.formulas.push_back(formulaText.substr(start, end - start));
  }
  share.paramWidth = static_cast<std::size_t>(sizes[1]);
  share.sharedState = sizes[2] == 1;
  share.stateWidth = static_cast<std::size_t>(sizes[3]);
  // Each rank works out the same list from the broadcast row count and its own options, which
  // startDifference has to have found equal beforehand.
  share.sets = shardSets(static_cast<std::size_t>(sizes[0]), options.blockSize, options.shardIndex, options.shardCount);
  if (group.rank() == 0) {
    share.params = std::move(inputs.params);
    share.x0 = std::move(inputs.x0);
  }
  if (share.sharedState && group.size() > 1) {
    // Rank 0 sends a copy, so its table stays whole; the others bring a buffer already sized to
    // the broadcast width.
    std::vector<double> state = group.rank() == 0 ? share.x0.values : std::vector<double>(share.stateWidth);
    group.broadcast(state);
    if (group.rank() != 0) share.x0 = tableOf(std::move(state), share.stateWidth);
  }
  return share;
}

// Only rank 0 can call this, as the others hold no parameter rows. Two sets with 3 parameters and
// 2 state values of their own give 2 * 3 + 2 * 2 = 10 numbers, the states starting at index 6.
std::vector<double> chunkRows(const RankShare& share, const Part& part) {
  const std::size_t count = part.end - part.begin;
  std::vector<double> rows;
  rows.reserve(count * (share.paramWidth + (share.sharedState ? 0 : share.stateWidth)));
  for (std::size_t k = part.begin; k < part.end; ++k) {
    const double* row = share.params.row(share.sets[k]);
    rows.insert(rows.end(), row, row + share.paramWidth);
  }
  if (share.sharedState) return rows;
  for (std::size_t k = part.begin; k < part.end; ++k) {
    const double* row = share.x0.row(share.sets[k]);
    rows.insert(rows.end(), row, row + share.stateWidth);
  }
  return rows;
}

namespace {

// part counts positions in the shard, while the chunk holds input indices: positions 1 to 3 (end
// excluded) of sets {4, 5, 6} give {5, 6}.
ChunkInputs chunkOf(const RankShare& share, const Part& part) {
  ChunkInputs chunk;
  chunk.sets.assign(share.sets.begin() + static_cast<std::ptrdiff_t>(part.begin),
                    share.sets.begin() + static_cast<std::ptrdiff_t>(part.end));
  return chunk;
}

}  // namespace

// Copies no rows: the pointers come from share's tables, so share must outlive the chunk.
ChunkInputs localChunk(const RankShare& share, const Part& part) {
  ChunkInputs chunk = chunkOf(share, part);
  for (std::size_t set : chunk.sets) {
    chunk.params.push_back(share.params.row(set));
    chunk.x0s.push_back(share.x0.row(share.sharedState ? 0 : set));
  }
  return chunk;
}

ChunkInputs receivedChunk(const RankShare& share, const Part& part, std::vector<double> rows) {
  ChunkInputs chunk = chunkOf(share, part);
  // The rows move in before any pointer is taken. Moving the chunk later keeps its buffer and
  // pointers valid, but a copy would still point into the original's rows.
  chunk.receivedRows = std::move(rows);
  const std::size_t count = chunk.sets.size();
  const double* states = chunk.receivedRows.data() + count * share.paramWidth;
  for (std::size_t k = 0; k < count; ++k) {
    chunk.params.push_back(chunk.receivedRows.data() + k * share.paramWidth);
    chunk.x0s.push_back(share.sharedState ? share.x0.row(0) : states + k * share.stateWidth);
  }
  return chunk;
}

}  // namespace runner
