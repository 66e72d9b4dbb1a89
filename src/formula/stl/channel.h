// One evaluation of a compiled formula along the signal: a value stream per
// node, and per node the state of its operator, fed one sample at a time.
//
// A NaN sample leaves its comparison unknown. The checker then keeps two
// channels: the low one reads every unknown comparison as the value that
// makes the whole formula least (-inf, failing, where an even number of
// `not` stands above it; +inf, holding, where an odd number does) and the
// high one as the value that makes it greatest. Every operator is monotone
// and `not` turns the order round, so the two channels enclose every value
// the formula could have.
#pragma once

#include <variant>
#include <vector>

#include <optional>

#include "formula/stl/flat_evaluation.h"
#include "formula/stl/past_window_operator.h"
#include "formula/stl/pointwise_operators.h"
#include "formula/stl/predicate_value.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/since_operator.h"
#include "formula/stl/stl_formula.h"
#include "formula/stl/until_operator.h"
#include "formula/stl/value_stream.h"
#include "formula/stl/window_operator.h"

namespace stl {

class Channel {
 public:
  // `high`: which value an unknown comparison takes (see above).
  Channel(const Formula& formula, bool high);

  // Reads sample `sample` (0, 1, 2, ... in turn): keys[p] is the key of
  // comparison p there, or kUnknown.
  void read(const Key* keys, Time sample);
  // Reads `count` samples from `sample` on, as many read() calls without
  // bounds would: keys[p * stride + c] is comparison p's key at sample + c. Each operator hands on every value of the block in one
  // pass, so a run whose bounds nobody looks at pays for the walk over the
  // nodes once per block, not once per sample. Not for a formula read at
  // sample 0 alone (see usesBlocks()).
  void readBlock(const Key* keys, Time stride, Time sample, Time count);
  bool usesBlocks() const { return !flat; }
  // Ends the signal at the last sample read: every value still open is
  // taken over the windows cut there.
  void finish();

  // The formula's value when it is final.
  bool final() const { return flat ? flat->final() : streams.back().ready(); }
  Key value() const { return flat ? flat->bounds().lower : streams.back().front(); }
  // A range that holds the formula's final value for every continuation of
  // the signal, the end now included; its ends `sides`.
  Bounds bounds(Sides sides = Sides()) const;

  void setHigh(bool isHigh) { high = isHigh; }

  // For the operators.
  const Node& node(int position) const { return nodes[position]; }
  ValueStream& stream(int position) { return streams[static_cast<std::size_t>(position)]; }
  const ValueStream& stream(int position) const { return streams[static_cast<std::size_t>(position)]; }
  // What is known of node `position`'s value at sample t when that is its
  // first value not final; the full range for any other t. Found from the
  // operators' state when asked, the ends `sides` only: each operator asks
  // its operands for the ends its own ends depend on, so a formula whose
  // verdict rests on few of them costs little per sample.
  Bounds openAt(int position, Time t, Sides sides) const;
  // Samples read so far.
  Time samplesRead() const { return samples; }
  // The key of comparison p at the sample being read, an unknown one as
  // this channel reads it.
  Key comparisonKey(int p) const {
    const Key key = keys[p];
    return key != kUnknown ? key : unknownKey(p);
  }
  // What this channel reads an unknown comparison p as.
  Key unknownKey(int p) const { return high != predicates[p].negated ? kHighest : kLowest; }

 private:
  using Operator = std::variant<PredicateOperator, NegationOperator, ConnectiveOperator<Least>,
                                ConnectiveOperator<Greatest>, WindowOperator<Least>, WindowOperator<Greatest>,
                                UntilOperator, PastWindowOperator<Least>, PastWindowOperator<Greatest>,
                                SinceOperator>;

  const Node* nodes;  // the formula's, which outlives the channel's use
  const Predicate* predicates;
  std::optional<FlatEvaluation> flat;  // for a formula read at sample 0 alone; else streams
  std::vector<ValueStream> streams;
  std::vector<Operator> operators;

  const Key* keys = nullptr;  // while a sample is read
  Time samples = 0;
  bool high = false;
};

}  // namespace stl
