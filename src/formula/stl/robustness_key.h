// A robustness and its Boolean value in one totally ordered integer.
//
// A comparison's Boolean value follows its robustness r except at r = 0,
// where `x >= c` holds and `x > c` does not. The value 0 is stored as +0.0
// when it holds and -0.0 when it does not, and the double's bits are mapped
// to an integer whose order is the doubles' order with -0.0 just below
// +0.0. Then:
//   holds(k)      is  k >= 0,
//   negated(k)    is  ~k (the double -r, and the other Boolean value at 0),
//   min and max   pick the robustness and the Boolean value of `and`/`or`
//                 at once, since every failing value orders below every
//                 holding one.
// NaN never becomes a key: the checker reads it as an unknown value.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace stl {

using Key = std::int64_t;

inline Key keyOf(double robustness) {
  std::int64_t bits;
  std::memcpy(&bits, &robustness, sizeof bits);
  return bits ^ ((bits >> 63) & std::numeric_limits<std::int64_t>::max());
}

// The robustness a key stands for; both zeros read as 0.
inline double robustnessOf(Key key) {
  const std::int64_t bits = key ^ ((key >> 63) & std::numeric_limits<std::int64_t>::max());
  double robustness;
  std::memcpy(&robustness, &bits, sizeof robustness);
  return robustness + 0.0;
}

inline bool holds(Key key) { return key >= 0; }

inline Key negated(Key key) { return ~key; }

// -inf (fails) and +inf (holds): the ends of every range of values.
constexpr Key kLowest = std::numeric_limits<std::int64_t>::min() + 0x000FFFFFFFFFFFFF;
constexpr Key kHighest = 0x7FF0000000000000;

// The key of a comparison whose sides differ by `difference` and whose
// Boolean value is `holding`; the difference of two equal infinite sides is
// 0. The sides must not be NaN.
inline Key comparisonKey(double difference, bool holding) {
  if (difference == 0 || difference != difference) return holding ? 0 : -1;
  return keyOf(difference);
}

// A range of keys that holds a value every continuation of the signal
// respects.
struct Bounds {
  Key lower = kLowest;
  Key upper = kHighest;
};

inline Bounds pointBounds(Key key) { return {key, key}; }

// The ends of a range that a caller reads; a range made for it may hold
// any value at the others, so that what no caller reads is not computed.
struct Sides {
  bool lower = true;
  bool upper = true;
};

}  // namespace stl
