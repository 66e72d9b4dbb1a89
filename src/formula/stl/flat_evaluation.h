// The evaluation of a formula read at sample 0 alone, which is what most
// formulas are: comparisons joined by not/and/or, and always/eventually
// windows over such joins, with no window inside a window and no until.
// Every window then needs its operand at each sample of [a, b] once, so it
// keeps one running least or greatest key and no stream: the same values as
// the streaming evaluation (channel.h), at a fraction of its work per
// sample.
#pragma once

#include <vector>

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

class Channel;

// True when `formula` has the shape above.
bool readAtSampleZeroAlone(const Formula& formula);

class FlatEvaluation {
 public:
  explicit FlatEvaluation(const Formula& formula);

  // Reads sample `sample` (0, 1, 2, ... in turn), its comparisons' keys as
  // `channel` reads them.
  void read(const Channel& channel, Time sample);
  // The signal ends at the last sample read.
  void finish() { ended = true; }
  bool final() const { return ended; }
  // What is known of the formula's value; one key once final.
  Bounds bounds() const { return boundsOf(static_cast<int>(nodes.size()) - 1); }

 private:
  Bounds boundsOf(int position) const;

  // What one node does at a sample, in node order.
  struct Step {
    Kind kind;
    int self, left, right;
    int predicate;
    Time from, to;
  };

  std::vector<Node> nodes;
  std::vector<Step> everySample;  // nodes inside windows, and the windows
  std::vector<Step> firstSample;  // the other comparisons
  std::vector<Key> current;  // per node: its value at the sample read last (inside windows) or at 0
  std::vector<Key> running;  // per window: the least or greatest key over its samples read so far
  Time samples = 0;
  bool ended = false;
};

}  // namespace stl
