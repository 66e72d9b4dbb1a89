// historically[a,b] and once[a,b]: the least (Order = Least) or greatest
// (Order = Greatest) key of the operand over the window [t-b, t-a] cut at
// the first sample, with a monotone queue (window_extremum.h):
//
//   historically[a,b] f at t  = min of key_f(s), s in [max(0, t-b), t-a]; +inf if none
//   once[a,b] f at t          = max of key_f(s), s in [max(0, t-b), t-a]; -inf if none
//
// The value at t is final once the operand's value at t-a is and sample t
// has been read. Operand values that the next window does not reach yet
// wait in `ahead`, at most a of them; a window without a start (b = inf)
// keeps one running value.
#pragma once

#include "formula/stl/ring_queue.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"
#include "formula/stl/window_extremum.h"

namespace stl {

class Channel;
class ValueStream;

template <class Order>
struct PastWindowOperator {
  void advance(Channel& channel, int self);
  void finish(Channel& channel, int self, Time last);
  // What is known of the value at the first sample not final.
  Bounds openValue(const Channel& channel, int self, Sides sides) const;

 private:
  void take(ValueStream& operand);
  void emit(const Node& node, ValueStream& own);

  WindowExtremum<Order> window;  // operand values in [next-b, next-a-1] (b finite)
  Key tail = Order::kNone;       // operand values up to next-a-1 (b = inf)
  RingQueue<Key> ahead;          // operand values from aheadFirst on
  Time aheadFirst = 0;
  Time taken = 0;  // operand values taken: samples 0 .. taken-1
};

}  // namespace stl
