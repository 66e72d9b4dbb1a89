#include "formula/stl/pointwise_operators.h"

#include "formula/stl/channel.h"
#include "formula/stl/window_extremum.h"

namespace stl {

void PredicateOperator::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  if (channel.samplesRead() - 1 <= node.demand) channel.stream(self).append(channel.comparisonKey(node.predicate));
}

void NegationOperator::advance(Channel& channel, int self) {
  const int operandPosition = channel.node(self).left;
  ValueStream& operand = channel.stream(operandPosition);
  ValueStream& own = channel.stream(self);
  while (operand.ready()) own.append(negated(operand.take()));
  const Bounds open = channel.openAt(operandPosition, own.next());
  own.open = {negated(open.upper), negated(open.lower)};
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
  const Time t = own.next();
  const auto operandAt = [&channel, t](int operand) {
    const ValueStream& stream = channel.stream(operand);
    return stream.ready() ? pointBounds(stream.values.front()) : channel.openAt(operand, t);
  };
  own.open = pickBounds<Order>(operandAt(node.left), operandAt(node.right));
}

template struct ConnectiveOperator<Least>;
template struct ConnectiveOperator<Greatest>;

}  // namespace stl
