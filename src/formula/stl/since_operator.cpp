#include "formula/stl/since_operator.h"

#include <algorithm>

#include "formula/stl/channel.h"

namespace stl {

void SinceOperator::take(Channel& channel, const Node& node) {
  ValueStream& left = channel.stream(node.left);
  ValueStream& right = channel.stream(node.right);
  while (left.ready() && right.ready()) {
    if (ahead.empty()) aheadFirst = left.first;
    const Key f = left.take();
    const Key g = right.take();
    ahead.push_back(Clamp{g, f});
    ++taken;
  }
}

// The value at t = own.next(): the pairs up to t-a join Q's window and
// those before t-b leave it; f at t joins the second part.
void SinceOperator::emit(const Node& node, ValueStream& own) {
  const Time t = own.next();
  const bool endless = node.to >= kUnbounded;
  while (!ahead.empty() && aheadFirst <= t - node.from) {
    if (endless) {
      tail = composed(ahead.front(), tail);
    } else {
      if (windowCount == 0) windowFirst = aheadFirst;
      window.push(ahead.front());
      ++windowCount;
    }
    ahead.pop_front();
    ++aheadFirst;
  }
  while (windowCount > 0 && windowFirst < t - node.to) {
    window.pop();
    --windowCount;
    ++windowFirst;
  }
  const Key q = endless ? tail.lower : window.composition().lower;
  Key recentLeast = Least::kNone;
  if (node.from > 0) {
    recent.push(t, ahead[static_cast<std::size_t>(t - aheadFirst)].upper);
    recent.dropBefore(t - node.from + 1);
    recentLeast = recent.best();
  }
  own.append(Least::pick(q, recentLeast));
}

void SinceOperator::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  take(channel, node);
  ValueStream& own = channel.stream(self);
  const Time end = std::min(node.demand, taken - 1);
  while (own.next() <= end) emit(node, own);
}

// Every pair up to the last sample is in.
void SinceOperator::finish(Channel& channel, int self, Time last) {
  const Node& node = channel.node(self);
  take(channel, node);
  ValueStream& own = channel.stream(self);
  const Time end = std::min({node.demand, last, taken - 1});
  while (own.next() <= end) emit(node, own);
}

}  // namespace stl
