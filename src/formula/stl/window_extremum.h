// The least (or greatest) key of a sliding window of samples, kept as a
// sliding fold (sliding_fold.h): a constant amount of work per sample,
// whatever the keys, and no more keys held than the window's.
#pragma once

#include <cstddef>

#include "formula/stl/robustness_key.h"
#include "formula/stl/sliding_fold.h"
#include "formula/stl/stl_formula.h"

namespace stl {

// The order of `always` (and of `and`): the least key, +inf over nothing.
struct Least {
  static Key pick(Key a, Key b) { return b < a ? b : a; }
  // True when `later` is at least as good as `earlier`.
  static bool outlives(Key later, Key earlier) { return later <= earlier; }
  static constexpr Key kNone = kHighest;
  static constexpr Key kAbsorbing = kLowest;  // pick() keeps it, whatever it meets
};

// The order of `eventually` (and of `or`): the greatest key, -inf over nothing.
struct Greatest {
  static Key pick(Key a, Key b) { return b > a ? b : a; }
  static bool outlives(Key later, Key earlier) { return later >= earlier; }
  static constexpr Key kNone = kLowest;
  static constexpr Key kAbsorbing = kHighest;
};

template <class Order>
Bounds pickBounds(const Bounds& a, const Bounds& b) {
  return {Order::pick(a.lower, b.lower), Order::pick(a.upper, b.upper)};
}

// Order as the join of a sliding fold.
template <class Order>
struct KeyJoin {
  static Key join(Key older, Key newer) { return Order::pick(older, newer); }
  static Key identity() { return Order::kNone; }
};

template <class Order>
class WindowExtremum {
 public:
  // Adds the key of sample `time`, later than every sample added before. A
  // sample skipped while others are held counts as none (Order::kNone).
  void push(Time time, Key key) {
    if (fold.empty()) oldest = time;
    while (oldest + static_cast<Time>(fold.size()) < time) fold.push(Order::kNone);
    fold.push(key);
  }
  // Removes the samples before `time`.
  void dropBefore(Time time) {
    for (; oldest < time && !fold.empty(); ++oldest) fold.pop();
  }
  // The best key held; Order::kNone when none is.
  Key best() const { return fold.fold(); }

  // A window of `width` samples slid over keys[0 .. n) of samples first,
  // first + 1, ...: after each key is added, out[k] is the best key of the
  // last `width` samples, as push(), best() and dropBefore() in turn would
  // give it.
  void slide(const Key* keys, Time n, Time first, Time width, Key* out) {
    if (n == 0) return;
    push(first, keys[0]);
    out[0] = best();
    dropBefore(first + 2 - width);
    if (n == 1) return;
    fold.slide(
        static_cast<std::size_t>(n - 1), static_cast<std::size_t>(width - 1),
        [keys](std::size_t k) { return keys[k + 1]; }, [out](std::size_t k, Key best) { out[k + 1] = best; });
    oldest = first + n - static_cast<Time>(fold.size());
  }

 private:
  SlidingFold<Key, KeyJoin<Order>> fold;
  Time oldest = 0;  // the sample of the oldest key held
};

}  // namespace stl
