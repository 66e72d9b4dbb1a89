// The operators that combine values at one sample: a comparison, `not`, and
// `and`/`or` (Least/Greatest in window_extremum.h). Each emits a value as
// soon as its operands' values at that sample are final, and bounds its
// open value by its operands' open values.
#pragma once

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

class Channel;

// A comparison: its value at sample k is final when sample k is read, so
// nothing of it is ever open. Channel::read appends it directly.
struct PredicateOperator {
  void advance(Channel&, int) {}
  void finish(Channel&, int, Time) {}
  Bounds openValue(const Channel&, int, Sides) const { return Bounds(); }
};

//   not f at t:  -r_f(t), not h_f(t)  (the key's complement)
struct NegationOperator {
  void advance(Channel& channel, int self);
  void finish(Channel& channel, int self, Time) { advance(channel, self); }
  Bounds openValue(const Channel& channel, int self, Sides sides) const;
};

//   f and g at t:  min(key_f(t), key_g(t))     (Order = Least)
//   f or g at t:   max(key_f(t), key_g(t))     (Order = Greatest)
template <class Order>
struct ConnectiveOperator {
  void advance(Channel& channel, int self);
  void finish(Channel& channel, int self, Time) { advance(channel, self); }
  Bounds openValue(const Channel& channel, int self, Sides sides) const;
};

}  // namespace stl
