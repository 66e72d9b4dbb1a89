#include "formula/stl/past_window_operator.h"

#include <algorithm>

#include "formula/stl/channel.h"

namespace stl {

template <class Order>
void PastWindowOperator<Order>::take(ValueStream& operand) {
  while (operand.ready()) {
    if (ahead.empty()) aheadFirst = operand.first;
    ahead.push_back(operand.take());
    ++taken;
  }
}

// The value at t = own.next(): the operand values up to t-a join the
// window, and those before t+1-b leave it after, for the next sample.
template <class Order>
void PastWindowOperator<Order>::emit(const Node& node, ValueStream& own) {
  const Time t = own.next();
  const bool endless = node.to >= kUnbounded;
  while (!ahead.empty() && aheadFirst <= t - node.from) {
    if (endless) {
      tail = Order::pick(tail, ahead.front());
    } else {
      window.push(aheadFirst, ahead.front());
    }
    ahead.pop_front();
    ++aheadFirst;
  }
  own.append(Order::pick(window.best(), tail));
  if (!endless) window.dropBefore(t + 1 - node.to);
}

template <class Order>
void PastWindowOperator<Order>::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  take(channel.stream(node.left));
  ValueStream& own = channel.stream(self);
  const Time end = std::min({node.demand, channel.samplesRead() - 1, taken - 1 + node.from});
  while (own.next() <= end) emit(node, own);
}

// Every operand value up to the last sample is in.
template <class Order>
void PastWindowOperator<Order>::finish(Channel& channel, int self, Time last) {
  const Node& node = channel.node(self);
  take(channel.stream(node.left));
  ValueStream& own = channel.stream(self);
  const Time end = std::min(node.demand, last);
  while (own.next() <= end) emit(node, own);
}

// The window at t holds what joined it, and the operand value at t-a when
// that waits in `ahead`. Values are made up to taken-1+a, so the window
// reaches at most the operand's first value not final, which its open value
// bounds.
template <class Order>
Bounds PastWindowOperator<Order>::openValue(const Channel& channel, int self, Sides sides) const {
  const Node& node = channel.node(self);
  const Time t = channel.stream(self).next();
  const Time newest = t - node.from;  // the window's last sample
  Key known = Order::pick(window.best(), tail);
  if (!ahead.empty() && aheadFirst <= newest) known = Order::pick(known, ahead.front());
  Bounds result = pointBounds(known);
  if (newest >= taken) result = pickBounds<Order>(result, channel.openAt(node.left, taken, sides));
  return result;
}

template struct PastWindowOperator<Least>;
template struct PastWindowOperator<Greatest>;

}  // namespace stl
