// always[a,b] and eventually[a,b]: the least (Order = Least) or greatest
// (Order = Greatest) key of the operand over the window [t+a, t+b] cut at
// the last sample, with a monotone queue (window_extremum.h), so each
// operand value costs a constant amount of work however long the window.
//
//   always[a,b] f at t      = min of key_f(s), s in [t+a, min(t+b, N)]; +inf if none
//   eventually[a,b] f at t  = max of key_f(s), s in [t+a, min(t+b, N)]; -inf if none
//
// The value at t is final when the operand's value at t+b is, or at the
// last sample. A window without an end (b unbounded) needed only up to
// t = demand keeps the samples from demand+a on in one running value, which
// every such window contains, so it holds at most demand+1 samples; a
// window needed at t = 0 alone (the whole formula's, most often) is that
// running value only.
#pragma once

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"
#include "formula/stl/window_extremum.h"

namespace stl {

class Channel;

template <class Order>
struct WindowOperator {
  void advance(Channel& channel, int self);
  void finish(Channel& channel, int self, Time last);
  // What is known of the value at the first sample not final.
  Bounds openValue(const Channel& channel, int self, Sides sides) const;

 private:
  WindowExtremum<Order> window;  // operand values in [next+a, ...]
  Key tail = Order::kNone;       // operand values from demand+a on
};

}  // namespace stl
