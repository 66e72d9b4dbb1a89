/*
 * Computes the least and the greatest robustness of a formula node by plain recursion over the
 * nodes and the trace. soundRobustness runs the recursion twice, and the two runs differ only in
 * what a NaN reading counts as. Steps and state indexes count from 1, while the vectors that hold
 * them count from 0. Nested windows multiply the work, so this suits short traces.
 */
#include "trace_robustness.h"

#include <algorithm>
#include <cmath>

#include "formula/sound/sound_robustness.h"

namespace reference {

using sound::Kind;
using stl::Key;

namespace {

// The least robustness over the NaN readings' values, or with `upper` the
// greatest; a negation turns the one into the other.
Key bound(const sound::Formula& formula, int position, int step, const std::vector<std::vector<double>>& trace,
          bool upper) {
  const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
  const int last = static_cast<int>(trace.size());
  const auto at = [&](int operand, int s) { return bound(formula, operand, s, trace, upper); };
  const auto opposite = [&](int operand, int s) { return bound(formula, operand, s, trace, !upper); };
  // Window limits are step numbers, not offsets from the current step. For F{1,5} at step 6, from
  // is 6 and to is 5, so the loop does not run and the starting value is the answer.
  const int from = std::max(step, node.from);
  const int to = std::min(node.to, last);
  switch (node.kind) {
    case Kind::atomic: {
      const double x = trace[static_cast<std::size_t>(step - 1)][static_cast<std::size_t>(node.index - 1)];
      if (std::isnan(x)) return upper ? stl::kHighest : stl::kLowest;
      return sound::propositionKey(node, x);
    }
    case Kind::notOp: return stl::negated(opposite(node.left, step));
    case Kind::andOp: return std::min(at(node.left, step), at(node.right, step));
    case Kind::orOp: return std::max(at(node.left, step), at(node.right, step));
    // The left side counts negated, so the least value of the implication needs the greatest value
    // of its left side.
    case Kind::implOp: return std::max(stl::negated(opposite(node.left, step)), at(node.right, step));
    case Kind::next: return step < last ? at(node.left, step + 1) : stl::kLowest;
    // The step is absolute, so the operand is read there even when the current step is already
    // past it.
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
        // The left side must hold from the current step, not from the window's start: for U{3,5}
        // at step 1 the candidate t = 3 takes in steps 1 and 2. With t equal to the current step
        // the right side stands alone.
        for (int u = step; u < t; ++u) candidate = std::min(candidate, at(node.left, u));
        value = std::max(value, candidate);
      }
      return value;
    }
  }
  return stl::kLowest;
}

}  // namespace

stl::Bounds soundRobustness(const sound::Formula& formula, int position, int step,
                            const std::vector<std::vector<double>>& trace) {
  return {bound(formula, position, step, trace, false), bound(formula, position, step, trace, true)};
}

}  // namespace reference
