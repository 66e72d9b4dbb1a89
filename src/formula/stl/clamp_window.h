// The composition of clamps over a sliding window of samples, for `until`.
//
// Read backwards from the end of its window, f until g at s is
//   U(s) = max(g(s), min(f(s), U(s+1))),
// so sample s acts on the value after it as the clamp c_s(x) = max(g, min(f, x)).
// Clamps compose into clamps,
//   (c1 o c2)(x) = max(g1, min(f1, g2), min(f1, f2, x)),
// with min and max only, so the composition over a window is exact and the
// window's value is its composition applied to -inf: its `lower`. The window
// keeps the composition with two stacks: new samples on the back stack with
// the running composition of them all, old ones on the front stack each
// with the composition from it to the newest of that stack, refilled from
// the back stack when it runs empty; each sample moves once.
#pragma once

#include <vector>

#include "formula/stl/robustness_key.h"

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

  bool empty() const { return front.empty() && back.empty(); }
  // Adds the clamp of the sample after the newest.
  void push(const Clamp& clamp) {
    back.push_back(clamp);
    backComposition = joined(backComposition, clamp);
  }
  // Removes the oldest sample.
  void pop() {
    if (front.empty()) {
      Clamp suffix;
      for (auto it = back.rbegin(); it != back.rend(); ++it) {
        suffix = joined(*it, suffix);
        front.push_back(suffix);
      }
      back.clear();
      backComposition = Clamp();
    }
    front.pop_back();
  }
  // The composition over the window, oldest sample first.
  Clamp composition() const { return front.empty() ? backComposition : joined(front.back(), backComposition); }

 private:
  std::vector<Clamp> front;  // front.back(): from the oldest sample to the newest of this stack
  std::vector<Clamp> back;
  Clamp backComposition;
};

}  // namespace stl
