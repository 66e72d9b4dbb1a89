#include "formula/sound/sound_checker.h"

#include <cmath>
#include <limits>
#include <utility>

#include "formula/sound/sound_robustness.h"
#include "formula/sound/strict_parser.h"

using sound::Kind;

namespace {

int kleeneNot(int v) { return v == -1 ? -1 : 1 - v; }

int kleeneAnd(int a, int b) {
  if (a == 0 || b == 0) return 0;
  if (a == 1 && b == 1) return 1;
  return -1;
}

int kleeneOr(int a, int b) { return kleeneNot(kleeneAnd(kleeneNot(a), kleeneNot(b))); }

// The value of F, G or U over a window with no step in it.
int overEmptyWindow(Kind kind) { return kind == Kind::always ? 1 : 0; }

// Operands stand before their operators, so one walk down from the root
// gives every node its operator's parity.
std::vector<bool> negatedNodes(const sound::Formula& formula) {
  std::vector<bool> negated(formula.nodes.size(), false);
  for (int position = formula.root(); position >= 0; --position) {
    const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
    const bool own = negated[static_cast<std::size_t>(position)];
    const bool flips = node.kind == Kind::notOp || node.kind == Kind::implOp;
    if (node.left >= 0) negated[static_cast<std::size_t>(node.left)] = flips ? !own : own;
    if (node.right >= 0) negated[static_cast<std::size_t>(node.right)] = own;
  }
  return negated;
}

}  // namespace

SoundChecker::SoundChecker(std::string formulaText, const StateNames* names)
    : formula(sound::parseStrict(formulaText, names)),
      nodes(formula.nodes.size()),
      text(std::move(formulaText)),
      horizon(sound::horizonStep(formula)),
      negated(negatedNodes(formula)) {}

std::unique_ptr<Checker> SoundChecker::fresh() const {
  auto checker = std::make_unique<SoundChecker>(*this);
  checker->nodes.assign(formula.nodes.size(), NodeVerdicts());
  checker->steps = 0;
  checker->finalStep = false;
  checker->verdict = -1;
  checker->firstNan = 0;
  return checker;
}

bool SoundChecker::accepted() const { return formula.accepted(); }

const std::string& SoundChecker::refusal() const { return formula.refusal; }

int SoundChecker::maxIndex() const { return formula.maxIndex; }

const std::string& SoundChecker::formulaText() const { return text; }

int SoundChecker::stepCount() const { return steps; }

// Every node gets a verdict slot for the new step, operands before their
// operators; then only the steps whose inputs were decided in this update
// are looked at again, so each step of each node is settled at most once and
// looked at a bounded number of times over the whole run.
int SoundChecker::update(const double* values, int last) {
  if (accepted() && robustnessWanted && !robustnessDone) keepStep(values, last);
  if (!accepted() || verdict != -1 || finalStep) return verdict;
  ++steps;
  finalStep = last != 0;
  for (int position = 0; position <= formula.root(); ++position) updateNode(position, values);
  verdict = nodes.back().atStep.front();
  return verdict;
}

void SoundChecker::keepRobustness() {
  if (steps > 0 || robustnessSteps > 0) return;
  robustnessWanted = true;
  atomKeys.assign(formula.nodes.size(), {});
}

double SoundChecker::robustness() const {
  if (!robustnessDone || robustnessValue != robustnessUpper) return std::numeric_limits<double>::quiet_NaN();
  return stl::robustnessOf(robustnessValue);
}

void SoundChecker::noteNan(int step) {
  if (firstNan == 0) firstNan = step;
}

// A NaN reading may stand for any value: its key is the lowest or the
// highest one, whichever moves the formula's robustness the way asked for.
stl::Key SoundChecker::atomKey(std::size_t position, double value, bool upper) const {
  if (!std::isnan(value)) return sound::propositionKey(formula.nodes[position], value);
  return upper != negated[position] ? stl::kHighest : stl::kLowest;
}

// The robustness needs every step up to the horizon, so it is computed once,
// over the keys kept, when the last of them is in.
void SoundChecker::keepStep(const double* values, int last) {
  ++robustnessSteps;
  for (std::size_t position = 0; position < formula.nodes.size(); ++position) {
    const sound::FormulaNode& node = formula.nodes[position];
    if (node.kind != Kind::atomic) continue;
    const double value = values[node.index - 1];
    if (std::isnan(value)) {
      noteNan(robustnessSteps);
      if (atomKeysUpper.empty()) atomKeysUpper = atomKeys;  // the same so far
    }
    atomKeys[position].push_back(atomKey(position, value, false));
    if (!atomKeysUpper.empty()) atomKeysUpper[position].push_back(atomKey(position, value, true));
  }
  if (last == 0 && robustnessSteps < horizon) return;
  robustnessValue = sound::robustnessKey(formula, atomKeys, robustnessSteps);
  robustnessUpper =
      atomKeysUpper.empty() ? robustnessValue : sound::robustnessKey(formula, atomKeysUpper, robustnessSteps);
  robustnessDone = true;
  atomKeys.clear();
  atomKeysUpper.clear();
}

void SoundChecker::updateNode(int position, const double* values) {
  const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
  NodeVerdicts& own = nodes[static_cast<std::size_t>(position)];
  own.decidedNow.clear();
  own.atStep.push_back(-1);
  const auto decidedIn = [this](int operand) -> const std::vector<int>& {
    return nodes[static_cast<std::size_t>(operand)].decidedNow;
  };
  switch (node.kind) {
    case Kind::atomic: {
      // A NaN value leaves the proposition undecided for good.
      const double x = values[node.index - 1];
      if (std::isnan(x)) {
        noteNan(steps);
        return;
      }
      settle(own, steps, x >= node.lower && x <= node.upper ? 1 : 0);
      return;
    }
    case Kind::next:
      for (int step : decidedIn(node.left)) {
        if (step >= 2) settleAt(position, step - 1);
      }
      settleAt(position, steps);
      return;
    case Kind::atStep:
      if (own.shared != -1) {
        settle(own, steps, own.shared);
        return;
      }
      if (node.from <= steps) {
        own.shared = verdictOf(node.left, node.from);
      } else if (finalStep) {
        own.shared = 0;
      }
      if (own.shared == -1) return;
      for (int step = 1; step <= steps; ++step) settle(own, step, own.shared);
      return;
    case Kind::eventually:
    case Kind::always:
    case Kind::until:
      for (int operand : {node.left, node.right}) {
        if (operand < 0) continue;
        for (int step : decidedIn(operand)) settleBackwards(position, step);
      }
      settleBackwards(position, steps);
      return;
    default:
      for (int operand : {node.left, node.right}) {
        if (operand < 0) continue;
        for (int step : decidedIn(operand)) settleAt(position, step);
      }
      settleAt(position, steps);
      return;
  }
}

void SoundChecker::settle(NodeVerdicts& verdicts, int step, int stepVerdict) {
  verdicts.atStep[static_cast<std::size_t>(step - 1)] = static_cast<signed char>(stepVerdict);
  verdicts.decidedNow.push_back(step);
}

int SoundChecker::verdictOf(int position, int step) const {
  return nodes[static_cast<std::size_t>(position)].atStep[static_cast<std::size_t>(step - 1)];
}

// A connective or X at one step, settled when its inputs allow.
void SoundChecker::settleAt(int position, int step) {
  if (verdictOf(position, step) != -1) return;
  const int stepVerdict = combined(position, step);
  if (stepVerdict != -1) settle(nodes[static_cast<std::size_t>(position)], step, stepVerdict);
}

int SoundChecker::combined(int position, int step) const {
  const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
  switch (node.kind) {
    case Kind::notOp: return kleeneNot(verdictOf(node.left, step));
    case Kind::andOp: return kleeneAnd(verdictOf(node.left, step), verdictOf(node.right, step));
    case Kind::orOp: return kleeneOr(verdictOf(node.left, step), verdictOf(node.right, step));
    case Kind::implOp: return kleeneOr(kleeneNot(verdictOf(node.left, step)), verdictOf(node.right, step));
    default: return nextStep(position, step);
  }
}

// X: the operand one step on; at the final step there is none.
int SoundChecker::nextStep(int position, int step) const {
  if (step < steps) return verdictOf(formula.nodes[static_cast<std::size_t>(position)].left, step + 1);
  return finalStep ? 0 : -1;
}

// F, G and U at a step follow from their operands there and their own
// verdict one step on, so a step that settles may settle the one before it.
void SoundChecker::settleBackwards(int position, int step) {
  NodeVerdicts& own = nodes[static_cast<std::size_t>(position)];
  for (int s = step; s >= 1 && verdictOf(position, s) == -1; --s) {
    const int stepVerdict = windowStep(position, s);
    if (stepVerdict == -1) return;
    settle(own, s, stepVerdict);
  }
}

// With W(s) = [max(s, from), min(to, N)]:
//   F(s) = (s >= from and f(s)) or F(s+1)
//   G(s) = (s < from or f(s)) and G(s+1)
//   U(s) = (s >= from and g(s)) or (f(s) and U(s+1))
// and the value over an empty window beyond `to` or N.
int SoundChecker::windowStep(int position, int s) const {
  const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
  const int empty = overEmptyWindow(node.kind);
  if (s > node.to) return empty;
  int later = -1;
  if (s < steps) {
    later = verdictOf(position, s + 1);
  } else if (finalStep || s >= node.to) {
    later = empty;
  }
  const bool inWindow = s >= node.from;
  switch (node.kind) {
    case Kind::eventually: return kleeneOr(inWindow ? verdictOf(node.left, s) : 0, later);
    case Kind::always: return kleeneAnd(inWindow ? verdictOf(node.left, s) : 1, later);
    default:
      return kleeneOr(inWindow ? verdictOf(node.right, s) : 0, kleeneAnd(verdictOf(node.left, s), later));
  }
}
