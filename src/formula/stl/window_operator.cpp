#include "formula/stl/window_operator.h"

#include <algorithm>

#include "formula/stl/channel.h"

namespace stl {

// The operand's values waiting are read as one array, and this operator's
// own values written as one. Past the first window, a window with an end
// makes one value per operand value (slide()); a running value takes every
// operand value until its window ends.
template <class Order>
void WindowOperator<Order>::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  ValueStream& operand = channel.stream(node.left);
  ValueStream& own = channel.stream(self);
  const Time count = operand.size();
  if (count == 0) return;
  const Key* in = operand.waiting();
  const Time firstSample = operand.first;
  const bool running = node.to >= kUnbounded || node.demand == 0;
  const Time tailFrom = running ? saturatedSum(node.demand, node.from) : kUnbounded;
  Time t = own.next();
  Key* out = own.room(count);
  Time made = 0;
  const auto complete = [&] {  // the window at t has its last value
    out[made++] = Order::pick(window.best(), tail);
    ++t;
    window.dropBefore(t + node.from);
  };
  Time k = 0;
  while (k < count && t <= node.demand) {
    const Time s = firstSample + k;
    if (s < t + node.from) {
      ++k;
    } else if (s >= tailFrom) {
      // Every value up to the end of the window at t folds into the running one.
      const Time windowEnd = t + node.to - firstSample + 1;  // the index after t+to
      const Time stop = std::min(count, windowEnd);
      Key folded = tail;
      for (; k < stop; ++k) folded = Order::pick(folded, in[k]);
      tail = folded;
      if (stop == windowEnd) complete();
    } else if (!running && s == t + node.to) {
      // One value out per value in, up to the last sample the formula needs.
      const Time n = std::min(count - k, node.demand - t + 1);
      window.slide(in + k, n, s, node.to - node.from + 1, out + made);
      k += n;
      made += n;
      t += n;
    } else {
      window.push(s, in[k]);
      ++k;
      if (s == t + node.to) complete();
    }
  }
  operand.drop(count);
  own.commit(made);
}

// Every operand value up to the last sample is in; the windows still open
// end there.
template <class Order>
void WindowOperator<Order>::finish(Channel& channel, int self, Time last) {
  advance(channel, self);
  const Node& node = channel.node(self);
  ValueStream& own = channel.stream(self);
  const Time end = std::min(node.demand, last);
  for (Time t = own.next(); t <= end; ++t) {
    window.dropBefore(t + node.from);
    own.append(Order::pick(window.best(), tail));
  }
}

// The window at t holds the operand's final values before its first open
// sample e; the value at e has its own bounds, and any later sample, or a
// sample the signal may not reach, could be anything.
//
// Past the first open sample, the end toward which the order moves
// (always's lower, eventually's upper) goes all the way, so the operand is
// not asked for it.
template <class Order>
Bounds WindowOperator<Order>::openValue(const Channel& channel, int self, Sides sides) const {
  const Node& node = channel.node(self);
  const Time t = channel.stream(self).next();
  const Time open = channel.stream(node.left).next();
  const Time end = node.to >= kUnbounded ? kUnbounded : t + node.to;
  const Time firstOpen = std::max(open, t + node.from);
  Bounds result = pointBounds(Order::pick(window.best(), tail));
  if (firstOpen > end) return result;
  const bool more = firstOpen < end;
  const Sides wanted{sides.lower && !(more && Order::kAbsorbing == kLowest),
                     sides.upper && !(more && Order::kAbsorbing == kHighest)};
  result = pickBounds<Order>(result, firstOpen == open ? channel.openAt(node.left, open, wanted) : Bounds());
  if (more) result = pickBounds<Order>(result, Bounds());
  return result;
}

template struct WindowOperator<Least>;
template struct WindowOperator<Greatest>;

}  // namespace stl
