#include "formula/stl/until_operator.h"

#include <algorithm>

#include "formula/stl/channel.h"

namespace stl {

void UntilOperator::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  ValueStream& left = channel.stream(node.left);
  ValueStream& right = channel.stream(node.right);
  ValueStream& own = channel.stream(self);
  while (left.ready() && right.ready()) {
    if (slideFull(node, left, right, own)) continue;
    const Time s = left.first;
    const Key f = left.take();
    const Key g = right.take();
    const Time t = own.next();
    if (t > node.demand) continue;
    consume(node, t, s, f, g);
    if (s == t + node.to) {
      own.append(valueAt());
      moveOn(node, t + 1);
    }
  }
}

// With a window from the current sample (a = 0) and its last sample
// arrived, each pair completes one value: the window slides over the pairs
// waiting, one clamp in and one out per value, up to the last sample the
// formula needs. False when the window is not in that state.
bool UntilOperator::slideFull(const Node& node, ValueStream& left, ValueStream& right, ValueStream& own) {
  const Time t = own.next();
  const bool running = node.to >= kUnbounded || node.demand == 0;
  if (node.from != 0 || running || t > node.demand || left.first != t + node.to) return false;
  const Time n = std::min({left.size(), right.size(), node.demand - t + 1});
  const Key* f = left.waiting();
  const Key* g = right.waiting();
  Key* out = own.room(n);
  window.slide(
      static_cast<std::size_t>(n), static_cast<std::size_t>(node.to),
      [f, g](std::size_t k) { return Clamp{g[k], f[k]}; },
      [out](std::size_t k, const Clamp& composition) { out[k] = composition.lower; });
  own.commit(n);
  left.drop(n);
  right.drop(n);
  return true;
}

// Sample s's f and g, while the first sample not final is t.
void UntilOperator::consume(const Node& node, Time t, Time s, Key f, Key g) {
  const Time laterEnd = saturatedSum(node.demand, node.from);  // first sample no first part needs
  if (node.from > 0) {
    if (s < t + node.from) {
      before.push(s, f);
    } else if (s < laterEnd) {
      if (laterF.empty()) laterFirst = s;
      laterF.push_back(f);
    }
  }
  if (s < t + node.from) return;
  const Clamp clamp{g, f};
  if ((node.to >= kUnbounded || node.demand == 0) && s >= laterEnd) {
    tail = composed(tail, clamp);
  } else {
    window.push(clamp);
  }
}

Key UntilOperator::valueAt() const {
  const Key second = composed(window.composition(), tail).lower;
  return Least::pick(before.best(), second);
}

// From the sample before `next` to `next`: the window loses its oldest
// sample, and the first part gains the f that now falls inside it.
void UntilOperator::moveOn(const Node& node, Time next) {
  if (!window.empty()) window.pop();
  before.dropBefore(next);
  while (!laterF.empty() && laterFirst < next + node.from) {
    before.push(laterFirst, laterF.front());
    laterF.pop_front();
    ++laterFirst;
  }
}

void UntilOperator::finish(Channel& channel, int self, Time last) {
  advance(channel, self);
  const Node& node = channel.node(self);
  ValueStream& own = channel.stream(self);
  const Time end = std::min(node.demand, last);
  for (Time t = own.next(); t <= end; ++t) {
    own.append(valueAt());
    moveOn(node, t + 1);
  }
}

// The first part is known as far as f is; the second part's known samples
// give a lower bound, and its open ones could pass on the most f allows.
Bounds UntilOperator::openValue(const Channel& channel, int self, Sides) const {
  const Node& node = channel.node(self);
  const Time t = channel.stream(self).next();
  const Time open = channel.stream(node.left).first;  // first sample not taken as a pair
  // Before the first part is complete no pair is in the window, so the
  // second part's lower bound, -inf, stands for both.
  const Bounds first = pointBounds(before.best());
  const Clamp known = composed(window.composition(), tail);
  Bounds second = pointBounds(known.lower);
  const Time end = node.to >= kUnbounded ? kUnbounded : t + node.to;
  if (std::max(open, t + node.from) <= end) second.upper = Greatest::pick(known.lower, known.upper);
  return {Least::pick(first.lower, second.lower), Least::pick(first.upper, second.upper)};
}

}  // namespace stl
