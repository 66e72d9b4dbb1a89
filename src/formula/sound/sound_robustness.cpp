#include "formula/sound/sound_robustness.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

using stl::Key;

Key least(Key a, Key b) { return b < a ? b : a; }
Key greatest(Key a, Key b) { return b > a ? b : a; }

// The values of one node at steps 1..N, at values[s - 1].
using StepKeys = std::vector<Key>;

// F, G and U backwards from the end of the window, as the verdicts are
// settled: R(s) from the operands at s and R(s+1).
StepKeys windowKeys(const FormulaNode& node, const StepKeys* left, const StepKeys* right, int steps) {
  StepKeys values(static_cast<std::size_t>(steps));
  const Key empty = node.kind == Kind::always ? stl::kHighest : stl::kLowest;
  Key later = empty;
  for (int s = steps; s >= 1; --s) {
    const std::size_t at = static_cast<std::size_t>(s - 1);
    Key value = empty;
    if (s <= node.to) {
      const bool inWindow = s >= node.from;
      switch (node.kind) {
        case Kind::eventually: value = greatest(inWindow ? (*left)[at] : stl::kLowest, later); break;
        case Kind::always: value = least(inWindow ? (*left)[at] : stl::kHighest, later); break;
        default: value = greatest(inWindow ? (*right)[at] : stl::kLowest, least((*left)[at], later)); break;
      }
    }
    values[at] = value;
    later = value;
  }
  return values;
}

}  // namespace

Key propositionKey(const FormulaNode& node, double x) {
  if (std::isnan(x)) return stl::kLowest;
  const Key above = stl::comparisonKey(x - node.lower, x >= node.lower);
  if (std::isinf(node.upper) && node.upper > 0) return above;
  return least(above, stl::comparisonKey(node.upper - x, x <= node.upper));
}

int horizonStep(const Formula& formula) {
  if (!formula.accepted()) return 0;
  std::vector<int> needed(formula.nodes.size(), 0);  // the last step each node is read at
  needed.back() = 1;
  int horizon = 1;
  // A node's value at its last step depends on whether that step exists,
  // even where no proposition is read there (an empty window, a missing I
  // step), so every node's last step counts.
  for (std::size_t k = formula.nodes.size(); k-- > 0;) {
    const FormulaNode& node = formula.nodes[k];
    horizon = std::max(horizon, needed[k]);
    int operandNeeded = needed[k];
    switch (node.kind) {
      case Kind::atomic: continue;
      case Kind::next: operandNeeded = needed[k] >= kNoEnd - 1 ? kNoEnd : needed[k] + 1; break;
      case Kind::atStep: operandNeeded = node.from; break;
      case Kind::eventually:
      case Kind::always:
      case Kind::until: operandNeeded = node.to; break;
      default: break;
    }
    for (int operand : {node.left, node.right}) {
      if (operand >= 0) needed[static_cast<std::size_t>(operand)] = operandNeeded;
    }
  }
  return horizon;
}

Key robustnessKey(const Formula& formula, const std::vector<std::vector<Key>>& atomKeys, int steps) {
  std::vector<StepKeys> keys(formula.nodes.size());
  for (std::size_t k = 0; k < formula.nodes.size(); ++k) {
    const FormulaNode& node = formula.nodes[k];
    const StepKeys* left = node.left >= 0 ? &keys[static_cast<std::size_t>(node.left)] : nullptr;
    const StepKeys* right = node.right >= 0 ? &keys[static_cast<std::size_t>(node.right)] : nullptr;
    StepKeys& own = keys[k];
    switch (node.kind) {
      case Kind::atomic: own = atomKeys[k]; break;
      case Kind::eventually:
      case Kind::always:
      case Kind::until: own = windowKeys(node, left, right, steps); break;
      default: {
        own.resize(static_cast<std::size_t>(steps));
        for (int s = 1; s <= steps; ++s) {
          const std::size_t at = static_cast<std::size_t>(s - 1);
          switch (node.kind) {
            case Kind::notOp: own[at] = stl::negated((*left)[at]); break;
            case Kind::andOp: own[at] = least((*left)[at], (*right)[at]); break;
            case Kind::orOp: own[at] = greatest((*left)[at], (*right)[at]); break;
            case Kind::implOp: own[at] = greatest(stl::negated((*left)[at]), (*right)[at]); break;
            case Kind::next: own[at] = s < steps ? (*left)[at + 1] : stl::kLowest; break;
            default:  // I{k}
              own[at] = node.from <= steps ? (*left)[static_cast<std::size_t>(node.from - 1)] : stl::kLowest;
              break;
          }
        }
        break;
      }
    }
  }
  return keys.back().front();
}

}  // namespace sound
