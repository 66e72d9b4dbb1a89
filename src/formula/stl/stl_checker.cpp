#include "formula/stl/stl_checker.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "formula/stl/stl_parser.h"

using stl::Bounds;
using stl::Key;

namespace {

// The states the formula's comparisons read, 0-based, ascending.
std::vector<int> statesRead(const stl::Formula& formula) {
  std::vector<int> states;
  for (const stl::Predicate& predicate : formula.predicates) {
    for (const auto* side : {&predicate.left, &predicate.right}) {
      for (const stl::Instruction& step : *side) {
        if (step.op == stl::Op::state) states.push_back(step.index);
      }
    }
  }
  std::sort(states.begin(), states.end());
  states.erase(std::unique(states.begin(), states.end()), states.end());
  return states;
}

// An always without an end at the root, over a formula without past
// operators: see updateHolding().
bool openUntilTheEnd(const stl::Formula& formula) {
  const stl::Node& root = formula.nodes.back();
  if (root.kind != stl::Kind::always || root.to < stl::kUnbounded) return false;
  for (const stl::Node& node : formula.nodes) {
    if (node.kind == stl::Kind::once || node.kind == stl::Kind::historically || node.kind == stl::Kind::since) {
      return false;
    }
  }
  return true;
}

// Samples after t that are read before the value of node `position` at t
// is final. The horizon, but for until: its operands are taken in pairs,
// so a value waits for the later of the two however little of f it reads.
stl::Time finalAfter(const stl::Formula& formula, int position) {
  const stl::Node& node = formula.nodes[static_cast<std::size_t>(position)];
  switch (node.kind) {
    case stl::Kind::predicate: return 0;
    case stl::Kind::notOp: return finalAfter(formula, node.left);
    case stl::Kind::andOp:
    case stl::Kind::orOp: return std::max(finalAfter(formula, node.left), finalAfter(formula, node.right));
    case stl::Kind::until:
      return stl::saturatedSum(node.to, std::max(finalAfter(formula, node.left), finalAfter(formula, node.right)));
    default: return stl::saturatedSum(node.to, finalAfter(formula, node.left));  // always, eventually
  }
}

// True when comparisons that have not broken from sample `since` on (see
// StlChecker::lastBreak) make every value of node `position` at samples
// from `since` on hold (`holding`) or fail (otherwise) once final, and its
// open bounds say so: and/or need both operands to when they go the way
// asked, one otherwise; until needs both; not turns the way round.
bool keptOpen(const stl::Formula& formula, int position, bool holding, const std::vector<stl::Time>& lastBreak,
              stl::Time since) {
  const stl::Node& node = formula.nodes[static_cast<std::size_t>(position)];
  const auto operand = [&](int next, bool nextHolding) { return keptOpen(formula, next, nextHolding, lastBreak, since); };
  switch (node.kind) {
    case stl::Kind::predicate: return lastBreak[static_cast<std::size_t>(node.predicate)] < since;
    case stl::Kind::notOp: return operand(node.left, !holding);
    case stl::Kind::andOp:
    case stl::Kind::orOp: {
      const bool left = operand(node.left, holding);
      const bool right = operand(node.right, holding);
      return (node.kind == stl::Kind::andOp) == holding ? left && right : left || right;
    }
    case stl::Kind::until: return operand(node.left, holding) && operand(node.right, holding);
    default: return operand(node.left, holding);  // always, eventually
  }
}

}  // namespace

StlChecker::StlChecker(stl::CompiledFormula compiled)
    : formula(std::move(compiled)),
      codes(formula->predicates.begin(), formula->predicates.end()),
      rowStates(statesRead(*formula)),
      keys(formula->predicates.size()),
      low(*formula, false),
      stack(static_cast<std::size_t>(formula->stackDepth)),
      lastSample(formula->horizon()),
      stateLength(formula->stateCount),
      readsObservables(formula->readsObservables) {
  const auto rowOf = [this](int index) {
    return static_cast<int>(std::lower_bound(rowStates.begin(), rowStates.end(), index) - rowStates.begin());
  };
  for (const stl::Predicate& predicate : formula->predicates) blockCodes.emplace_back(predicate, rowOf);
  holdingSoFar = formula->accepted() && low.usesBlocks() && openUntilTheEnd(*formula);
  if (holdingSoFar) {
    blockKeys.resize(codes.size() * kBlockSamples);
    lastBreak.assign(codes.size(), kNever);
    holdingSince = 0;
    operandFinalAfter = finalAfter(*formula, formula->nodes.back().left);
  }
}

StlChecker::StlChecker(const std::string& text, const StateNames* names, int stateCount, double dt)
    : StlChecker(stl::compileStl(text, names, stateCount, dt)) {}

bool StlChecker::accepted() const { return formula->accepted(); }

const std::string& StlChecker::refusal() const { return formula->refusal; }

int StlChecker::maxIndex() const { return formula->maxIndex; }

// A decided checker notes the states the formula reads and moves on; the
// samples are read a block at a time (readPending()).
int StlChecker::update(const double* values, int last) {
  if (holdingSoFar) return updateHolding(values, last);
  if (!waiting) return updateOpen(values, last);
  const double* state = sampleRow(values + stateLength);
  // By index: a formula that reads no state has no pending values at all.
  auto at = static_cast<std::size_t>(pendingCount);
  for (const int index : rowStates) {
    pendingStates[at] = state[index];
    at += static_cast<std::size_t>(kBlockSamples);
  }
  ++pendingCount;
  ++samples;
  const bool ends = last != 0 || samples > lastSample;
  if (pendingCount == kBlockSamples || ends) readPending();
  if (ends) {
    low.finish();
    if (high) high->finish();
    settle();
  }
  return verdictNow;
}

// An always without an end at the root has -inf for its lower bound until
// the end, so its verdict is open as long as its upper bound holds: as
// long as every final value of its operand holds and the open bounds say
// so. A comparison that holds where it stands under an even number of
// `not`, and fails under an odd one, passes that on through and, or, not,
// until and every complete window of always or eventually (a window can be
// empty only when cut at the end, or at time 0 for the past operators,
// which are left out). So once the operand's values before sample `since`
// are final and have held (the verdict is open), comparisons that do not
// break from `since` on keep it open (keptOpen()), and the bounds need not
// be looked at: the keys wait to be read a block at a time. When a
// comparison breaks that, or reads NaN, the keys waiting are read, and
// every sample is read with its bounds until it holds again (noteBreaks()).
int StlChecker::updateHolding(const double* values, int last) {
  const double* state = sampleRow(samples == 0 ? values : values + stateLength);
  Key* column = blockKeys.data() + pendingCount;
  bool unknown = false;
  for (std::size_t p = 0; p < codes.size(); ++p) {
    const Key key = codes[p].key(state, stack.data());
    column[p * kBlockSamples] = key;
    unknown = unknown || key == stl::kUnknown;
  }
  // A NaN sample is read with the bounds, which make room for it.
  if (unknown || (noteBreaks(column, kBlockSamples, samples, holdingSince) &&
                  !keptOpen(*formula, formula->nodes.back().left, true, lastBreak, holdingSince))) {
    readPending();
    holdingSoFar = false;
    return updateOpen(values, last);
  }
  ++pendingCount;
  ++samples;
  const bool ends = last != 0 || samples > lastSample;
  if (pendingCount == kBlockSamples || ends) readPending();
  if (ends) {
    holdingSoFar = false;
    low.finish();
    settle();
  }
  return verdictNow;
}

// An open verdict is decided from the bounds after every sample.
int StlChecker::updateOpen(const double* values, int last) {
  if (finished || !accepted()) return verdictNow;
  const double* state = sampleRow(samples == 0 ? values : values + stateLength);
  bool unknown = false;
  for (std::size_t p = 0; p < codes.size(); ++p) {
    const Key key = codes[p].key(state, stack.data());
    keys[p] = key;
    unknown = unknown || key == stl::kUnknown;
  }
  if (unknown && firstNan < 0) startHigh(samples);
  ++samples;
  low.read(keys.data(), samples - 1);
  if (high) high->read(keys.data(), samples - 1);
  if (last != 0 || samples > lastSample) {
    low.finish();
    if (high) high->finish();
  }
  settle();
  if (!lastBreak.empty() && verdictNow == -1 && !finished && !high) {
    noteBreaks(keys.data(), 1, samples - 1, 0);
    // The operand's values at samples before finalBefore are final, and the
    // verdict is open, so they have held.
    const stl::Time finalBefore = samples - operandFinalAfter;
    if (keptOpen(*formula, formula->nodes.back().left, true, lastBreak, finalBefore)) {
      holdingSoFar = true;
      holdingSince = finalBefore;
    }
  }
  if (waiting && pendingStates.empty()) {
    pendingStates.resize(rowStates.size() * kBlockSamples);
    blockKeys.resize(codes.size() * kBlockSamples);
    sideValues.resize(2 * static_cast<std::size_t>(formula->stackDepth) * kBlockSamples);
    sidePointers.resize(static_cast<std::size_t>(formula->stackDepth));
  }
  return verdictNow;
}

// Notes the comparisons that break the open verdict (keptOpen()) at sample
// `sample`: keys[p * stride] is comparison p's key there. True when one
// does that had not broken from `since` on, so that keptOpen() may change.
bool StlChecker::noteBreaks(const Key* sampleKeys, std::size_t stride, stl::Time sample, stl::Time since) {
  bool broken = false;
  for (std::size_t p = 0; p < codes.size(); ++p) {
    const Key key = sampleKeys[p * stride];
    if (key == stl::kUnknown || stl::holds(key) == formula->predicates[p].negated) {
      broken = broken || lastBreak[p] < since;
      lastBreak[p] = sample;
    }
  }
  return broken;
}

const double* StlChecker::observedRow(const double* state) {
  const std::size_t states = static_cast<std::size_t>(stateLength);
  if (extendedRow.empty()) extendedRow.resize(states + static_cast<std::size_t>(formula->observableCount));
  std::copy(state, state + states, extendedRow.begin());
  double* observables = extendedRow.data() + states;
  if (observe != nullptr) {
    observe(static_cast<double>(samples) * formula->dt, state, observeParams, observables);
  } else {
    std::fill(observables, extendedRow.data() + extendedRow.size(), std::numeric_limits<double>::quiet_NaN());
  }
  return extendedRow.data();
}

// From the first NaN sample on, a second channel reads unknown comparisons
// the other way; before it, both have read the same.
void StlChecker::startHigh(stl::Time sample) const {
  firstNan = sample;
  high = low;
  high->setHigh(true);
}

// The keys of the waiting samples, comparison by comparison, then the block
// through the channels, split at a first NaN sample.
void StlChecker::readPending() const {
  if (pendingCount == 0) return;
  if (holdingSoFar) {
    low.readBlock(blockKeys.data(), kBlockSamples, samples - pendingCount, pendingCount);
    pendingCount = 0;
    return;
  }
  const stl::Time count = pendingCount;
  const stl::Time first = samples - count;
  const std::size_t depth = static_cast<std::size_t>(formula->stackDepth);
  stl::Time firstUnknown = count;
  for (std::size_t p = 0; p < blockCodes.size(); ++p) {
    Key* out = blockKeys.data() + p * static_cast<std::size_t>(count);
    if (blockCodes[p].keys(pendingStates.data(), kBlockSamples, static_cast<std::size_t>(count), sideValues.data(),
                           sidePointers, depth, out)) {
      firstUnknown = std::min(firstUnknown, static_cast<stl::Time>(std::find(out, out + count, stl::kUnknown) - out));
    }
  }
  pendingCount = 0;
  if (firstNan < 0 && firstUnknown < count) {
    low.readBlock(blockKeys.data(), count, first, firstUnknown);
    startHigh(first + firstUnknown);
    low.readBlock(blockKeys.data() + firstUnknown, count, first + firstUnknown, count - firstUnknown);
    high->readBlock(blockKeys.data() + firstUnknown, count, first + firstUnknown, count - firstUnknown);
    return;
  }
  low.readBlock(blockKeys.data(), count, first, count);
  if (high) high->readBlock(blockKeys.data(), count, first, count);
}

// A decided verdict never changes, so the bounds are looked at only while
// it is open.
void StlChecker::settle() {
  finished = low.final() && (!high || high->final());
  waiting = verdictNow != -1 && !finished && low.usesBlocks();
  if (verdictNow != -1) return;
  const Bounds range = keyRange();
  if (stl::holds(range.lower)) {
    verdictNow = 1;
  } else if (!stl::holds(range.upper)) {
    verdictNow = 0;
  }
}

Bounds StlChecker::keyBounds() const {
  if (!accepted()) return Bounds();
  readPending();
  return keyRange();
}

// The low channel's lower end and the high channel's upper end, each
// channel asked for the end that is read.
Bounds StlChecker::keyRange() const {
  if (!high) return low.bounds();
  return {low.bounds({true, false}).lower, high->bounds({false, true}).upper};
}

double StlChecker::robustness() const {
  if (!finished) return std::numeric_limits<double>::quiet_NaN();
  const Bounds range = keyBounds();
  return range.lower == range.upper ? stl::robustnessOf(range.lower) : std::numeric_limits<double>::quiet_NaN();
}

double StlChecker::lowerBound() const { return stl::robustnessOf(keyBounds().lower); }

double StlChecker::upperBound() const { return stl::robustnessOf(keyBounds().upper); }
