// The composition of clamps over a sliding window of samples, for `until`.
//
// Read backwards from the end of its window, f until g at s is
//   U(s) = max(g(s), min(f(s), U(s+1))),
// so sample s acts on the value after it as the clamp c_s(x) = max(g, min(f, x)).
// Clamps compose into clamps,
//   (c1 o c2)(x) = max(g1, min(f1, g2), min(f1, f2, x)),
// with min and max only, so the composition over a window is exact and the
// window's value is its composition applied to -inf: its `lower`. The window
// keeps the composition as a sliding fold (sliding_fold.h). Composition is
// associative to the last bit: both groupings of three clamps give
//   lower = max(g1, min(f1, g2), min(f1, f2, g3)),  upper = min(f1, f2, f3),
// min and max of integers distributing over each other exactly.
#pragma once

#include <cstddef>

#include "formula/stl/robustness_key.h"
#include "formula/stl/sliding_fold.h"

namespace stl {

struct Clamp {
  Key lower = kLowest;   // g: the value when the rest fails completely
  Key upper = kHighest;  // f: the most the rest can pass on
};

// first o second: `first` is the earlier sample.
inline Clamp composed(const Clamp& first, const Clamp& second) {
  const Key passed = second.lower < first.upper ? second.lower : first.upper;
  return {passed > first.lower ? passed : first.lower, second.upper < first.upper ? second.upper : first.upper};
}

template <bool NewestOutside = false>
class ClampWindow {
 public:
  // The composition of an older and a newer run of samples.
  static Clamp joined(const Clamp& older, const Clamp& newer) {
    return NewestOutside ? composed(newer, older) : composed(older, newer);
  }
  // For the sliding fold: the clamp that passes every value on unchanged.
  static Clamp join(const Clamp& older, const Clamp& newer) { return joined(older, newer); }
  static Clamp identity() { return Clamp(); }

  bool empty() const { return fold.empty(); }
  // Adds the clamp of the sample after the newest.
  void push(const Clamp& clamp) { fold.push(clamp); }
  // Removes the oldest sample.
  void pop() { fold.pop(); }
  // The composition over the window, oldest sample first.
  Clamp composition() const { return fold.fold(); }

  // For k = 0 .. n-1: adds clampAt(k), hands emit(k, composition()), and
  // keeps the newest `keep` samples (SlidingFold::slide).
  template <class ClampAt, class Emit>
  void slide(std::size_t n, std::size_t keep, ClampAt clampAt, Emit emit) {
    fold.slide(n, keep, clampAt, emit);
  }

 private:
  SlidingFold<Clamp, ClampWindow> fold;
};

}  // namespace stl
