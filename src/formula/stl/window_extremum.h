// The least (or greatest) key of a sliding window of samples: a monotone
// queue. A key that a later, at least as good key outlives can never be the
// answer again, so it leaves at once; every key enters and leaves once, and
// the answer is the front.
#pragma once

#include <cstddef>
#include <vector>

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

// The order of `always` (and of `and`): the least key, +inf over nothing.
struct Least {
  static Key pick(Key a, Key b) { return b < a ? b : a; }
  // True when `later` is at least as good as `earlier`.
  static bool outlives(Key later, Key earlier) { return later <= earlier; }
  static constexpr Key kNone = kHighest;
};

// The order of `eventually` (and of `or`): the greatest key, -inf over nothing.
struct Greatest {
  static Key pick(Key a, Key b) { return b > a ? b : a; }
  static bool outlives(Key later, Key earlier) { return later >= earlier; }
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
    while (count > 0 && Order::outlives(key, entries[(head + count - 1) & mask].key)) --count;
    if (count == entries.size()) grow();
    entries[(head + count) & mask] = {time, key};
    ++count;
  }
  // Removes the samples before `time`.
  void dropBefore(Time time) {
    while (count > 0 && entries[head].time < time) {
      head = (head + 1) & mask;
      --count;
    }
  }
  // The best key held; Order::kNone when none is.
  Key best() const { return count == 0 ? Order::kNone : entries[head].key; }

  // A window of `width` samples slid over keys[0 .. n) of samples first,
  // first + 1, ...: after each key is added, out[k] is the best key of the
  // last `width` samples, as push(), best() and dropBefore() in turn would
  // give it. The queue is kept in locals for the run, which the compiler
  // cannot do across calls that store keys.
  void slide(const Key* keys, Time n, Time first, Time width, Key* out) {
    Entry* ring = entries.data();
    std::size_t front = head, held = count, wrap = mask, capacity = entries.size();
    for (Time k = 0; k < n; ++k) {
      const Key key = keys[k];
      while (held > 0 && Order::outlives(key, ring[(front + held - 1) & wrap].key)) --held;
      if (held == capacity) {
        head = front;
        count = held;
        grow();
        ring = entries.data();
        front = head;
        wrap = mask;
        capacity = entries.size();
      }
      const Time s = first + k;
      ring[(front + held) & wrap] = {s, key};
      ++held;
      out[k] = ring[front].key;
      const Time oldest = s + 2 - width;  // the first sample of the next window
      while (held > 0 && ring[front].time < oldest) {
        front = (front + 1) & wrap;
        --held;
      }
    }
    head = front;
    count = held;
  }

 private:
  struct Entry {
    Time time;
    Key key;
  };
  void grow() {
    std::vector<Entry> larger(entries.empty() ? 8 : 2 * entries.size());
    for (std::size_t k = 0; k < count; ++k) larger[k] = entries[(head + k) & mask];
    entries.swap(larger);
    head = 0;
    mask = entries.size() - 1;
  }

  std::vector<Entry> entries;  // a ring, its length a power of two
  std::size_t mask = 0;
  std::size_t head = 0;
  std::size_t count = 0;
};

}  // namespace stl
