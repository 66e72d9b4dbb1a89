// f since[a,b] g: some sample s of [t-b, t-a] (cut at the first sample)
// where g holds, with f at every sample after s up to t.
//
//   at t = max over s in [max(0, t-b), t-a] of min(key_g(s), min of key_f(u), s < u <= t);
//          -inf if none
//        = min( Q(t), min of key_f(u), t-a < u <= t )               (+inf if a = 0)
//   with Q(t) = max over s in [t-b, t-a] of min(key_g(s), min of key_f(u), s < u <= t-a),
//
// since min(., c) passes through max. Q is the composition of the clamps
// of the samples in its window applied to -inf, the newest outside
// (clamp_window.h); the second part is a monotone queue over f. f and g
// are read in pairs, and the value at t is final once the pair at t is
// in. Both parts cost a constant amount of work per sample on average and
// hold no more than the window; a window without a start keeps one running
// composition.
#pragma once

#include "formula/stl/clamp_window.h"
#include "formula/stl/ring_queue.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"
#include "formula/stl/window_extremum.h"

namespace stl {

class Channel;
class ValueStream;

struct SinceOperator {
  void advance(Channel& channel, int self);
  void finish(Channel& channel, int self, Time last);
  // Nothing is known of the value at t before the pair at t is in, and it
  // is in as soon as the operands' values at t are final.
  Bounds openValue(const Channel&, int, Sides) const { return Bounds(); }

 private:
  void take(Channel& channel, const Node& node);
  void emit(const Node& node, ValueStream& own);

  ClampWindow<true> window;   // samples [next-b, next-a-1] of Q (b finite)
  Time windowFirst = 0;       // the sample of the window's oldest clamp
  Time windowCount = 0;
  Clamp tail;                 // every sample up to next-a-1 of Q (b = inf)
  RingQueue<Clamp> ahead;     // pairs from aheadFirst on, not yet in Q
  Time aheadFirst = 0;
  WindowExtremum<Least> recent;  // f over (next-1-a, next-1]
  Time taken = 0;                // pairs taken: samples 0 .. taken-1
};

}  // namespace stl
