// The least (or greatest) key of a sliding window of samples: a monotone
// queue. A key that a later, at least as good key outlives can never be the
// answer again, so it leaves at once; every key enters and leaves once, and
// the answer is the front.
#pragma once

#include "formula/stl/ring_queue.h"
#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

// The order of `always` (and of `and`): the least key, +inf over nothing.
struct Least {
  static Key pick(Key a, Key b) { return b < a ? b : a; }
  static constexpr Key kNone = kHighest;
};

// The order of `eventually` (and of `or`): the greatest key, -inf over nothing.
struct Greatest {
  static Key pick(Key a, Key b) { return b > a ? b : a; }
  static constexpr Key kNone = kLowest;
};

template <class Order>
Bounds pickBounds(const Bounds& a, const Bounds& b) {
  return {Order::pick(a.lower, b.lower), Order::pick(a.upper, b.upper)};
}

template <class Order>
class WindowExtremum {
 public:
  // Adds the key of sample `time`, later than every sample added before.
  void push(Time time, Key key) {
    while (!entries.empty() && Order::pick(key, entries.back().key) == key) entries.pop_back();
    entries.push_back({time, key});
  }
  // Removes the samples before `time`.
  void dropBefore(Time time) {
    while (!entries.empty() && entries.front().time < time) entries.pop_front();
  }
  // The best key held; Order::kNone when none is.
  Key best() const { return entries.empty() ? Order::kNone : entries.front().key; }

 private:
  struct Entry {
    Time time;
    Key key;
  };
  RingQueue<Entry> entries;
};

}  // namespace stl
