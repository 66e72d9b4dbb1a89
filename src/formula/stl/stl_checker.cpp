#include "formula/stl/stl_checker.h"

#include <limits>
#include <utility>

#include "formula/stl/predicate_value.h"
#include "formula/stl/stl_parser.h"

using stl::Bounds;
using stl::Key;

StlChecker::StlChecker(stl::CompiledFormula compiled)
    : formula(std::move(compiled)),
      low(*formula, false),
      keys(formula->predicates.size()),
      stack(static_cast<std::size_t>(formula->stackDepth)),
      lastSample(formula->horizon()) {}

StlChecker::StlChecker(const std::string& text, const StateNames* names, int stateCount, double dt)
    : StlChecker(stl::compileStl(text, names, stateCount, dt)) {}

bool StlChecker::accepted() const { return formula->accepted(); }

const std::string& StlChecker::refusal() const { return formula->refusal; }

int StlChecker::maxIndex() const { return formula->maxIndex; }

int StlChecker::update(const double* values, int last) {
  if (!accepted() || finished) return verdictNow;
  const double* state = samples == 0 ? values : values + formula->stateCount;
  const stl::Predicate* predicates = formula->predicates.data();
  bool unknown = false;
  for (std::size_t p = 0; p < keys.size(); ++p) {
    const Key key = stl::predicateKey(predicates[p], state, stack.data());
    keys[p] = key;
    unknown = unknown || key == stl::kUnknown;
  }
  if (unknown && firstNan < 0) {
    firstNan = samples;
    high = low;
    high->setHigh(true);
  }
  // The bounds decide an open verdict after every sample; a decided one
  // needs them only when asked.
  const bool trackOpen = verdictNow == -1;
  low.read(keys.data(), samples, trackOpen);
  if (high) high->read(keys.data(), samples, trackOpen);
  ++samples;
  if (last != 0 || samples > lastSample) {
    low.finish();
    if (high) high->finish();
  }
  settle();
  return verdictNow;
}

// A decided verdict never changes, so the bounds are looked at only while
// it is open.
void StlChecker::settle() {
  finished = low.final() && (!high || high->final());
  if (verdictNow != -1) return;
  const Bounds lowBounds = low.bounds();
  const Bounds range = {lowBounds.lower, high ? high->bounds().upper : lowBounds.upper};
  if (stl::holds(range.lower)) {
    verdictNow = 1;
  } else if (!stl::holds(range.upper)) {
    verdictNow = 0;
  }
}

Bounds StlChecker::keyBounds() const {
  if (!accepted()) return Bounds();
  const Bounds lowBounds = low.bounds();
  return {lowBounds.lower, high ? high->bounds().upper : lowBounds.upper};
}

double StlChecker::robustness() const {
  if (!finished) return std::numeric_limits<double>::quiet_NaN();
  const Bounds range = keyBounds();
  return range.lower == range.upper ? stl::robustnessOf(range.lower) : std::numeric_limits<double>::quiet_NaN();
}

double StlChecker::lowerBound() const { return stl::robustnessOf(keyBounds().lower); }

double StlChecker::upperBound() const { return stl::robustnessOf(keyBounds().upper); }
