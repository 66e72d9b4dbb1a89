#include "formula/stl/flat_evaluation.h"

#include "formula/stl/channel.h"
#include "formula/stl/window_extremum.h"

namespace stl {

namespace {

bool isWindow(Kind kind) { return kind == Kind::always || kind == Kind::eventually; }

}  // namespace

bool readAtSampleZeroAlone(const Formula& formula) {
  // Operands stand before their operators: walking from the root down
  // marks what lies inside a window.
  std::vector<bool> inside(formula.nodes.size(), false);
  for (std::size_t k = formula.nodes.size(); k-- > 0;) {
    const Node& node = formula.nodes[k];
    const bool past = node.kind == Kind::once || node.kind == Kind::historically || node.kind == Kind::since;
    if (past || node.kind == Kind::until || (isWindow(node.kind) && inside[k])) return false;
    for (int operand : {node.left, node.right}) {
      if (operand >= 0) inside[static_cast<std::size_t>(operand)] = inside[k] || isWindow(node.kind);
    }
  }
  return true;
}

FlatEvaluation::FlatEvaluation(const Formula& formula)
    : nodes(formula.nodes), current(formula.nodes.size(), 0), running(formula.nodes.size(), 0) {
  std::vector<bool> insideWindow(nodes.size(), false);
  for (std::size_t k = nodes.size(); k-- > 0;) {
    const Node& node = nodes[k];
    if (node.kind == Kind::always) running[k] = Least::kNone;
    if (node.kind == Kind::eventually) running[k] = Greatest::kNone;
    for (int operand : {node.left, node.right}) {
      if (operand >= 0) insideWindow[static_cast<std::size_t>(operand)] = insideWindow[k] || isWindow(node.kind);
    }
  }
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const Node& node = nodes[k];
    const Step step{node.kind, static_cast<int>(k), node.left, node.right, node.predicate, node.from, node.to};
    if (insideWindow[k] || isWindow(node.kind)) {
      everySample.push_back(step);
    } else if (node.kind == Kind::predicate) {
      firstSample.push_back(step);
    }
  }
}

// Inside a window every node is evaluated at each sample; outside, the
// comparisons are needed at sample 0 only, and the joins only when the
// bounds are asked for.
void FlatEvaluation::read(const Channel& channel, Time sample) {
  samples = sample + 1;
  Key* value = current.data();
  const auto evaluate = [&](const Step& step) {
    switch (step.kind) {
      case Kind::predicate: value[step.self] = channel.comparisonKey(step.predicate); break;
      case Kind::notOp: value[step.self] = negated(value[step.left]); break;
      case Kind::andOp: value[step.self] = Least::pick(value[step.left], value[step.right]); break;
      case Kind::orOp: value[step.self] = Greatest::pick(value[step.left], value[step.right]); break;
      case Kind::always:
        if (sample >= step.from && sample <= step.to) running[step.self] = Least::pick(running[step.self], value[step.left]);
        break;
      case Kind::eventually:
        if (sample >= step.from && sample <= step.to) {
          running[step.self] = Greatest::pick(running[step.self], value[step.left]);
        }
        break;
      default: break;  // no until or past operator here
    }
  };
  for (const Step& step : everySample) evaluate(step);
  if (sample == 0) {
    for (const Step& step : firstSample) evaluate(step);
  }
}

// A window is known once its last sample is read or the signal has ended;
// before, samples still to come could lower always's and raise
// eventually's value without end.
Bounds FlatEvaluation::boundsOf(int position) const {
  const std::size_t k = static_cast<std::size_t>(position);
  const Node& node = nodes[k];
  if (samples == 0) return Bounds();
  switch (node.kind) {
    case Kind::always:
    case Kind::eventually: {
      const Key value = running[k];
      if (ended || samples > node.to) return pointBounds(value);
      return node.kind == Kind::always ? Bounds{kLowest, value} : Bounds{value, kHighest};
    }
    case Kind::notOp: {
      const Bounds operand = boundsOf(node.left);
      return {negated(operand.upper), negated(operand.lower)};
    }
    case Kind::andOp: return pickBounds<Least>(boundsOf(node.left), boundsOf(node.right));
    case Kind::orOp: return pickBounds<Greatest>(boundsOf(node.left), boundsOf(node.right));
    default: return pointBounds(current[k]);
  }
}

}  // namespace stl
