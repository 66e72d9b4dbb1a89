// What a picture of a signal temporal logic formula shows: the states it
// reads, the bands its comparisons of one state with a constant ask for,
// and the spans of model time each temporal operator looks at, for the
// formula read at time 0.
#pragma once

#include <string>
#include <vector>

#include "formula/stl/stl_formula.h"

namespace stl {

// `state op constant` (or `constant op state`): the state's values for which
// the comparison holds, [low, high] with an infinite end where it is open.
// `negated`: under an odd number of `not`, so the formula asks for the
// values outside.
struct Band {
  int state = 0;  // 1-based
  double low = 0;
  double high = 0;
  bool negated = false;
};

// The times at which an always, eventually or until reads its operands,
// from `first` to `last` (infinite: to the end of the run), given the times
// at which the formula reads the operator itself.
struct Span {
  std::string name;  // the operator with its interval, as written in samples times dt
  double first = 0;
  double last = 0;
};

struct Outline {
  std::vector<int> states;  // 1-based, ascending, each once
  std::vector<Band> bands;
  std::vector<Span> spans;
};

// `formula` must be accepted.
Outline outlineOf(const Formula& formula);

}  // namespace stl
