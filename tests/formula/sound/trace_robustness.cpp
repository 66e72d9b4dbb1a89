#include "trace_robustness.h"

#include <algorithm>

#include "formula/sound/sound_robustness.h"

namespace reference {

using sound::Kind;
using stl::Key;

Key soundRobustness(const sound::Formula& formula, int position, int step,
                    const std::vector<std::vector<double>>& trace) {
  const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
  const int last = static_cast<int>(trace.size());
  const auto at = [&](int operand, int s) { return soundRobustness(formula, operand, s, trace); };
  const int from = std::max(step, node.from);
  const int to = std::min(node.to, last);
  switch (node.kind) {
    case Kind::atomic:
      return sound::propositionKey(node, trace[static_cast<std::size_t>(step - 1)][static_cast<std::size_t>(node.index - 1)]);
    case Kind::notOp: return stl::negated(at(node.left, step));
    case Kind::andOp: return std::min(at(node.left, step), at(node.right, step));
    case Kind::orOp: return std::max(at(node.left, step), at(node.right, step));
    case Kind::implOp: return std::max(stl::negated(at(node.left, step)), at(node.right, step));
    case Kind::next: return step < last ? at(node.left, step + 1) : stl::kLowest;
    case Kind::atStep: return node.from <= last ? at(node.left, node.from) : stl::kLowest;
    case Kind::eventually: {
      Key value = stl::kLowest;
      for (int t = from; t <= to; ++t) value = std::max(value, at(node.left, t));
      return value;
    }
    case Kind::always: {
      Key value = stl::kHighest;
      for (int t = from; t <= to; ++t) value = std::min(value, at(node.left, t));
      return value;
    }
    case Kind::until: {
      Key value = stl::kLowest;
      for (int t = from; t <= to; ++t) {
        Key candidate = at(node.right, t);
        for (int u = step; u < t; ++u) candidate = std::min(candidate, at(node.left, u));
        value = std::max(value, candidate);
      }
      return value;
    }
  }
  return stl::kLowest;
}

}  // namespace reference
