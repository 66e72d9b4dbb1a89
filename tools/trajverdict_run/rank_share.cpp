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
  for (std::size_t k = 0; k < std::max(own.size(), root.size()); ++k) {
    const std::string here = k < own.size() ? "'" + own[k] + "'" : "missing";
    const std::string there = k < root.size() ? "'" + root[k] + "'" : "missing";
    if (here == there) continue;
    const std::string what = k < 3 ? modelFields[k] : "argument " + std::to_string(k - 2);
    return "this rank was started differently from rank 0: " + what + " is " + here + " here, " + there +
           " on rank 0";
  }
  return {};
}

// The rows `sets` of `table`, in that order.
std::vector<double> rowsOf(const NumberTable& table, const std::vector<std::size_t>& sets) {
  std::vector<double> values;
  values.reserve(sets.size() * table.width);
  for (std::size_t s : sets) values.insert(values.end(), table.row(s), table.row(s) + table.width);
  return values;
}

NumberTable tableOf(std::vector<double> values, std::size_t width) {
  NumberTable table;
  table.width = width;
  table.rows = width == 0 ? 0 : values.size() / width;
  table.values = std::move(values);
  return table;
}

std::vector<std::size_t> setsOfRank(std::size_t inputSets, const RunnerOptions& options, const ProcessGroup& group,
                                    int rank, std::size_t& shardSize) {
  const std::vector<std::size_t> shard = shardSets(inputSets, options.blockSize, options.shardIndex, options.shardCount);
  shardSize = shard.size();
  const Part part = rankPart(shard.size(), rank, group.size());
  return {shard.begin() + static_cast<std::ptrdiff_t>(part.begin), shard.begin() + static_cast<std::ptrdiff_t>(part.end)};
}

}  // namespace

std::string startDifference(const ProcessGroup& group, const std::vector<std::string>& args,
                            const models::Model& model) {
  const std::string own = startText(args, model);
  std::string root = own;
  group.broadcast(root);
  return own == root ? std::string() : describe(fields(own), fields(root));
}

RankShare shareInputs(const ProcessGroup& group, Inputs& inputs, const RunnerOptions& options) {
  RankShare share;
  // Sizes first: every rank then cuts the same shard into the same parts.
  std::vector<long long> sizes = {static_cast<long long>(inputs.params.rows), static_cast<long long>(inputs.params.width),
                                  static_cast<long long>(inputs.x0.rows), static_cast<long long>(inputs.x0.width)};
  group.broadcast(sizes);
  std::string formulaText;
  for (const FormulaLine& f : inputs.formulas) formulaText += f.text + '\n';
  group.broadcast(formulaText);
  for (std::size_t start = 0, end; (end = formulaText.find('\n', start)) != std::string::npos; start = end + 1) {
    share.formulas.push_back(formulaText.substr(start, end - start));
  }
  const auto inputSets = static_cast<std::size_t>(sizes[0]);
  const auto paramWidth = static_cast<std::size_t>(sizes[1]);
  const bool sharedState = sizes[2] == 1;
  const auto stateWidth = static_cast<std::size_t>(sizes[3]);
  share.sets = setsOfRank(inputSets, options, group, group.rank(), share.shardSize);

  if (group.rank() == 0) {
    const std::vector<std::size_t> first = {0};
    for (int rank = 1; rank < group.size(); ++rank) {
      std::size_t ignored = 0;
      const std::vector<std::size_t> theirs = setsOfRank(inputSets, options, group, rank, ignored);
      group.send(rank, rowsOf(inputs.params, theirs));
      group.send(rank, rowsOf(inputs.x0, sharedState ? first : theirs));
    }
    const bool whole = share.sets.size() == inputSets;  // one process, no shard: keep the parameter and state rows as read
    share.params = whole ? std::move(inputs.params) : tableOf(rowsOf(inputs.params, share.sets), paramWidth);
    share.x0 = whole || sharedState ? std::move(inputs.x0) : tableOf(rowsOf(inputs.x0, share.sets), stateWidth);
  } else {
    share.params = tableOf(group.receiveFromRoot(share.sets.size() * paramWidth), paramWidth);
    share.x0 = tableOf(group.receiveFromRoot((sharedState ? 1 : share.sets.size()) * stateWidth), stateWidth);
  }
  return share;
}

}  // namespace runner
