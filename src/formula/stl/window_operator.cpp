#include "formula/stl/window_operator.h"

#include <algorithm>

#include "formula/stl/channel.h"

namespace stl {

template <class Order>
void WindowOperator<Order>::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  ValueStream& operand = channel.stream(node.left);
  ValueStream& own = channel.stream(self);
  const bool running = node.to >= kUnbounded || node.demand == 0;
  const Time tailFrom = saturatedSum(node.demand, node.from);
  while (operand.ready()) {
    const Time s = operand.first;
    const Key key = operand.take();
    const Time t = own.next();
    if (t > node.demand || s < t + node.from) continue;
    if (running && s >= tailFrom) {
      tail = Order::pick(tail, key);
    } else {
      window.push(s, key);
    }
    if (s == t + node.to) {
      own.append(Order::pick(window.best(), tail));
      window.dropBefore(t + 1 + node.from);
    }
  }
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
template <class Order>
Bounds WindowOperator<Order>::openValue(const Channel& channel, int self) const {
  const Node& node = channel.node(self);
  const Time t = channel.stream(self).next();
  const Time open = channel.stream(node.left).next();
  const Time end = node.to >= kUnbounded ? kUnbounded : t + node.to;
  const Time firstOpen = std::max(open, t + node.from);
  Bounds result = pointBounds(Order::pick(window.best(), tail));
  if (firstOpen > end) return result;
  result = pickBounds<Order>(result, firstOpen == open ? channel.openAt(node.left, open) : Bounds());
  if (firstOpen < end) result = pickBounds<Order>(result, Bounds());
  return result;
}

template struct WindowOperator<Least>;
template struct WindowOperator<Greatest>;

}  // namespace stl
