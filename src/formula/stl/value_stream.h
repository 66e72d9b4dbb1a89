// The values of one subformula at samples 0, 1, 2, ..., in order, each
// handed on once it is final: its operator appends them, the operator above
// takes them; and what is known of the first value not final.
#pragma once

#include "formula/stl/ring_queue.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

struct ValueStream {
  RingQueue<Key> values;  // final, not yet taken
  Time first = 0;         // the sample of values.front()
  // Bounds of the value at next() that every continuation respects, as
  // Channel::refreshOpen() last found them from the operator's state.
  mutable Bounds open;

  // The first sample whose value is not final yet.
  Time next() const { return first + static_cast<Time>(values.size()); }
  bool ready() const { return !values.empty(); }
  void append(Key key) { values.push_back(key); }
  Key take() {
    const Key key = values.front();
    values.pop_front();
    ++first;
    return key;
  }
};

}  // namespace stl
