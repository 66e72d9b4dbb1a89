// f until[a,b] g: some sample s of [t+a, t+b] (cut at the last sample N)
// where g holds, with f at every sample from t up to, not including, s.
//
//   at t = min( min of key_f(u), t <= u < t+a,                          +inf if a = 0
//               max over s in [t+a, min(t+b, N)] of
//                   min(key_g(s), min of key_f(u), t+a <= u < s) )      -inf if none
//
// The first part is a monotone queue over f (window_extremum.h); the second
// is the composition of the clamps of the samples in the window applied to
// -inf (clamp_window.h). Both cost a constant amount of work per sample on
// average, and both hold no more than the window; needed at t = 0 alone,
// the second part is one running composition.
#pragma once

#include "formula/stl/clamp_window.h"
#include "formula/stl/ring_queue.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"
#include "formula/stl/window_extremum.h"

namespace stl {

class Channel;
class ValueStream;

struct UntilOperator {
  void advance(Channel& channel, int self);
  void finish(Channel& channel, int self, Time last);
  // What is known of the value at the first sample not final.
  Bounds openValue(const Channel& channel, int self, Sides sides) const;

 private:
  bool slideFull(const Node& node, ValueStream& left, ValueStream& right, ValueStream& own);
  void consume(const Node& node, Time t, Time s, Key f, Key g);
  Key valueAt() const;
  void moveOn(const Node& node, Time next);

  WindowExtremum<Least> before;  // f over [next, next+a-1], as far as it is known
  RingQueue<Key> laterF;         // f from next+a on, for the first part of later samples
  Time laterFirst = 0;           // the sample of laterF.front()
  ClampWindow<> window;           // samples [next+a, ...] of the second part
  Clamp tail;                    // samples from demand+a on, when b is unbounded or demand is 0
};

}  // namespace stl
