// Checks one formula of the signal temporal logic dialect online (see
// stl_formula.h for its meaning and stl_parser.h for its syntax).
//
// The run loop hands the first update the initial state (stateCount values)
// and every later update a step record of 2*stateCount values, the state at
// the step's start and then at its end. Sample 0 of the signal is the first
// update's state and sample k the end state of update k+1, so each state is
// read once, at times 0, dt, 2*dt, ...
//
// After each update the verdict is 1 or 0 only when no continuation of the
// signal can change it, the signal ending there included; the robustness is
// known when the formula's horizon is read or the update carries the
// final-step flag, and until then lowerBound() and upperBound() enclose its
// final value for every continuation. A formula whose answer depends on a
// NaN sample stays -1 to the end, and firstNanSample() says where it was.
//
// A compiled formula is immutable and shared: compile once, then make one
// checker from it per run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formula/checker.h"
#include "formula/state_names.h"
#include "formula/stl/channel.h"
#include "formula/stl/comparison_code.h"
#include "formula/stl/stl_formula.h"

class StlChecker {
 public:
  explicit StlChecker(stl::CompiledFormula formula);
  StlChecker(const std::string& text, const StateNames* names, int stateCount, double dt);

  bool accepted() const;
  // Why the text was refused, with the position; empty when accepted.
  const std::string& refusal() const;
  // Largest state index the formula reads; 0 when refused.
  int maxIndex() const;

  // Feeds one update (see above); `last` is 1 on the update the caller
  // treats as the final one. Returns the verdict: 1, 0, or -1 while
  // undecided. A refused formula answers -1 and does nothing; once the
  // robustness is known, further updates change nothing.
  int update(const double* values, int last);

  int verdict() const { return verdictNow; }
  // The robustness at sample 0 once it is known (done()); NaN before, and
  // NaN when it depends on a NaN sample.
  double robustness() const;
  // Bounds on the final robustness that every continuation respects; equal
  // to robustness() once it is known.
  double lowerBound() const;
  double upperBound() const;
  // The same as keys (robustness_key.h), which also carry the Boolean value
  // at a robustness of 0.
  stl::Bounds keyBounds() const;
  // True once the robustness is known: at the horizon or the final step.
  bool done() const { return finished; }

  // Samples the formula reads (0 .. horizon()); stl::kUnbounded when it
  // reads to the end of the run.
  stl::Time horizon() const { return formula->horizon(); }
  // Samples read so far.
  stl::Time sampleCount() const { return samples; }
  // The first sample at which a comparison read NaN; -1 when none has.
  stl::Time firstNanSample() const {
    readPending();
    return firstNan;
  }

  const stl::Formula& compiled() const { return *formula; }

  // A formula that names observables reads them from `observe` at each
  // sample's time and state, with `params` (which outlives the run); until
  // this is called they read as NaN.
  void observeWith(ObserveFunction observeFunction, const double* params) {
    observe = observeFunction;
    observeParams = params;
  }

 private:
  int updateOpen(const double* values, int last);
  int updateHolding(const double* values, int last);
  bool noteBreaks(const stl::Key* sampleKeys, std::size_t stride, stl::Time sample, stl::Time since);
  // The state of the sample being read, followed by the observables when
  // the formula reads them.
  const double* sampleRow(const double* state) { return readsObservables ? observedRow(state) : state; }
  const double* observedRow(const double* state);
  void settle();
  stl::Bounds keyRange() const;
  void startHigh(stl::Time sample) const;
  // Reads the samples waiting in `pendingStates`.
  void readPending() const;

  // Samples a decided checker keeps before it reads them.
  static constexpr stl::Time kBlockSamples = 256;

  stl::CompiledFormula formula;
  std::vector<stl::ComparisonCode> codes;       // per comparison, on the state vector
  std::vector<int> rowStates;                   // the states the comparisons read, 0-based
  std::vector<stl::ComparisonCode> blockCodes;  // per comparison, on columns of rowStates
  std::vector<stl::Key> keys;                   // per comparison, at the sample being read
  // Samples read late are part of what the checker knows, so a query that
  // needs them reads them first, const or not.
  mutable stl::Channel low;
  mutable std::optional<stl::Channel> high;  // from the first NaN on
  // Per state of rowStates, its values at the waiting samples (a column of
  // kBlockSamples).
  mutable std::vector<double> pendingStates;
  mutable stl::Time pendingCount = 0;
  mutable std::vector<stl::Key> blockKeys;  // per comparison, its keys over the waiting samples
  mutable std::vector<double> sideValues;          // columns of a comparison's sides over the waiting samples
  mutable std::vector<const double*> sidePointers;  // the stack of such columns
  mutable std::vector<double> stack;        // for evaluating expressions
  stl::Time lastSample;  // the horizon: the robustness is known once it is read
  int stateLength;  // states per sample; a step record holds two samples
  ObserveFunction observe = nullptr;
  const double* observeParams = nullptr;
  std::vector<double> extendedRow;  // states, then observables (formulas that read them)
  bool readsObservables;
  bool waiting = false;  // samples wait (decided, not done, read in blocks)
  // The comparisons read keep the verdict open whatever the bounds say; the
  // keys wait (updateHolding()).
  bool holdingSoFar = false;
  stl::Time holdingSince = 0;  // since which no comparison keptOpen() needs may break
  // Per comparison, under an always without an end at the root: the last
  // sample at which it went the way that can decide the verdict (failed
  // under an even number of `not`, held under an odd one) or read NaN.
  std::vector<stl::Time> lastBreak;
  static constexpr stl::Time kNever = -2 * stl::kUnbounded;
  stl::Time operandFinalAfter = 0;  // the root operand's (finalAfter() in the .cpp)
  stl::Time samples = 0;
  mutable stl::Time firstNan = -1;
  bool finished = false;
  int verdictNow = -1;
};
