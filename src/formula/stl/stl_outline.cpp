#include "formula/stl/stl_outline.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

namespace stl {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The samples from `first` to `last` at which a node is read; empty until
// its parent is visited.
struct Reach {
  Time first = kUnbounded;
  Time last = -1;
  void cover(Time from, Time to) {
    first = std::min(first, from);
    last = std::max(last, to);
  }
  bool empty() const { return last < first; }
};

double timeOf(Time sample, double dt) { return sample >= kUnbounded ? kInf : static_cast<double>(sample) * dt; }

std::string number(double value) {
  if (value == kInf) return "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The value of a side that reads no state, computed as the checker computes it.
std::optional<double> constantSide(const std::vector<Instruction>& program) {
  std::vector<double> stack;
  for (const Instruction& step : program) {
    if (step.op == Op::state) return std::nullopt;
    if (step.op == Op::constant) {
      stack.push_back(step.value);
      continue;
    }
    const double b = stack.back();
    if (step.op == Op::negate || step.op == Op::absolute) {
      stack.back() = step.op == Op::negate ? -b : (b < 0 ? -b : b);
      continue;
    }
    stack.pop_back();
    double& a = stack.back();
    switch (step.op) {
      case Op::add: a = a + b; break;
      case Op::subtract: a = a - b; break;
      case Op::multiply: a = a * b; break;
      case Op::divide: a = a / b; break;
      default: break;
    }
  }
  return stack.size() == 1 ? std::optional<double>(stack.back()) : std::nullopt;
}

// Observables stand after the states; they are not states.
std::optional<int> singleState(const std::vector<Instruction>& program, int stateCount) {
  if (program.size() == 1 && program.front().op == Op::state && program.front().index < stateCount) {
    return program.front().index + 1;
  }
  return std::nullopt;
}

// state <op> c holds above c for > and >=, below it for < and <=; with the
// state on the right the direction turns.
std::optional<Band> bandOf(const Predicate& p, int stateCount) {
  std::optional<int> state = singleState(p.left, stateCount);
  std::optional<double> limit = constantSide(p.right);
  bool above = p.comparison == Comparison::greater || p.comparison == Comparison::greaterEqual;
  if (!state || !limit) {
    state = singleState(p.right, stateCount);
    limit = constantSide(p.left);
    above = !above;
  }
  if (!state || !limit) return std::nullopt;
  Band band;
  band.state = *state;
  band.low = above ? *limit : -kInf;
  band.high = above ? kInf : *limit;
  band.negated = p.negated;
  return band;
}

void addStates(const std::vector<Instruction>& program, int stateCount, std::vector<int>& states) {
  for (const Instruction& step : program) {
    if (step.op == Op::state && step.index < stateCount) states.push_back(step.index + 1);
  }
}

const char* operatorName(Kind kind) {
  switch (kind) {
    case Kind::always: return "always";
    case Kind::eventually: return "eventually";
    case Kind::until: return "until";
    case Kind::once: return "once";
    case Kind::historically: return "historically";
    case Kind::since: return "since";
    case Kind::predicate:
    case Kind::notOp:
    case Kind::andOp:
    case Kind::orOp: break;
  }
  return "";
}

// The samples at which each node is read, for the formula read at sample 0.
std::vector<Reach> reachOf(const Formula& formula) {
  std::vector<Reach> reach(formula.nodes.size());
  reach[static_cast<std::size_t>(formula.root())].cover(0, 0);
  // Operands stand before their operators, so walking back from the root
  // visits every parent before its operands.
  for (int n = formula.root(); n >= 0; --n) {
    const Node& node = formula.nodes[static_cast<std::size_t>(n)];
    const Reach here = reach[static_cast<std::size_t>(n)];
    if (here.empty()) continue;
    Reach left = here;
    Reach right = here;
    switch (node.kind) {
      case Kind::predicate: continue;
      case Kind::notOp:
      case Kind::andOp:
      case Kind::orOp: break;
      case Kind::always:
      case Kind::eventually:
        left = Reach{saturatedSum(here.first, node.from), saturatedSum(here.last, node.to)};
        break;
      case Kind::until:
        // until reads its first operand from the time it is read at.
        right = Reach{saturatedSum(here.first, node.from), saturatedSum(here.last, node.to)};
        left = Reach{here.first, right.last};
        break;
      case Kind::once:
      case Kind::historically:
        // The windows look back, cut at the first sample.
        left = Reach{std::max<Time>(0, here.first - node.to), here.last - node.from};
        break;
      case Kind::since:
        right = Reach{std::max<Time>(0, here.first - node.to), here.last - node.from};
        left = Reach{right.first, here.last};
        break;
    }
    if (node.left >= 0) reach[static_cast<std::size_t>(node.left)].cover(left.first, left.last);
    if (node.right >= 0) reach[static_cast<std::size_t>(node.right)].cover(right.first, right.last);
  }
  return reach;
}

}  // namespace

Outline outlineOf(const Formula& formula) {
  const std::vector<Reach> reach = reachOf(formula);
  Outline outline;
  // Operators and comparisons in the order the text writes them: the root,
  // then each operand's part, first operand first.
  std::vector<int> pending{formula.root()};
  while (!pending.empty()) {
    const int n = pending.back();
    pending.pop_back();
    const Node& node = formula.nodes[static_cast<std::size_t>(n)];
    if (node.right >= 0) pending.push_back(node.right);
    if (node.left >= 0) pending.push_back(node.left);
    if (node.kind == Kind::predicate) {
      const Predicate& p = formula.predicates[static_cast<std::size_t>(node.predicate)];
      addStates(p.left, formula.stateCount, outline.states);
      addStates(p.right, formula.stateCount, outline.states);
      if (const std::optional<Band> band = bandOf(p, formula.stateCount)) outline.bands.push_back(*band);
    } else if (*operatorName(node.kind) != '\0') {
      const Reach& here = reach[static_cast<std::size_t>(n)];
      const bool past = node.kind == Kind::once || node.kind == Kind::historically || node.kind == Kind::since;
      const Time first = past ? std::max<Time>(0, here.first - node.to) : saturatedSum(here.first, node.from);
      const Time last = past ? here.last - node.from : saturatedSum(here.last, node.to);
      if (last < first) continue;  // a window wholly before the first sample reads nothing
      const std::string name = std::string(operatorName(node.kind)) + "[" + number(timeOf(node.from, formula.dt)) +
                               "," + number(timeOf(node.to, formula.dt)) + "]";
      outline.spans.push_back(Span{name, timeOf(first, formula.dt), timeOf(last, formula.dt)});
    }
  }
  std::sort(outline.states.begin(), outline.states.end());
  outline.states.erase(std::unique(outline.states.begin(), outline.states.end()), outline.states.end());
  return outline;
}

}  // namespace stl
