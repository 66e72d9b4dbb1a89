#include "formula/stl/pointwise_operators.h"

#include "formula/stl/channel.h"
#include "formula/stl/window_extremum.h"

namespace stl {

void NegationOperator::advance(Channel& channel, int self) {
  ValueStream& operand = channel.stream(channel.node(self).left);
  ValueStream& own = channel.stream(self);
  while (operand.ready()) own.append(negated(operand.take()));
}

Bounds NegationOperator::openValue(const Channel& channel, int self) const {
  const Bounds open = channel.openAt(channel.node(self).left, channel.stream(self).next());
  return {negated(open.upper), negated(open.lower)};
}

// An operand is either final at t (waiting in its stream) or open at t.
template <class Order>
void ConnectiveOperator<Order>::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  ValueStream& left = channel.stream(node.left);
  ValueStream& right = channel.stream(node.right);
  ValueStream& own = channel.stream(self);
  while (left.ready() && right.ready()) {
    const Key a = left.take();
    const Key b = right.take();
    if (own.next() <= node.demand) own.append(Order::pick(a, b));
  }
}

template <class Order>
Bounds ConnectiveOperator<Order>::openValue(const Channel& channel, int self) const {
  const Node& node = channel.node(self);
  const Time t = channel.stream(self).next();
  const auto operandAt = [&channel, t](int operand) {
    const ValueStream& stream = channel.stream(operand);
    return stream.ready() ? pointBounds(stream.front()) : channel.openAt(operand, t);
  };
  return pickBounds<Order>(operandAt(node.left), operandAt(node.right));
}

template struct ConnectiveOperator<Least>;
template struct ConnectiveOperator<Greatest>;

}  // namespace stl
