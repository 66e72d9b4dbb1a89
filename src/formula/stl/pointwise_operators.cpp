/*
 * Turns the final values waiting in operand streams into a result stream, a whole run at a time,
 * for negation and for least or greatest joins. Each advance writes through room and commit, then
 * drops what it read. The operators keep no state: positions live in the channel's streams, and
 * openValue bounds the sample at own.next().
 */
#include "formula/stl/pointwise_operators.h"

#include <algorithm>

#include "formula/stl/channel.h"
#include "formula/stl/window_extremum.h"

namespace stl {

void NegationOperator::advance(Channel& channel, int self) {
  ValueStream& operand = channel.stream(channel.node(self).left);
  ValueStream& own = channel.stream(self);
  const Time count = operand.size();
  if (count == 0) return;
  const Key* in = operand.waiting();
  Key* out = own.room(count);
  for (Time k = 0; k < count; ++k) out[k] = negated(in[k]);
  own.commit(count);
  operand.drop(count);
}

Bounds NegationOperator::openValue(const Channel& channel, int self, Sides sides) const {
  // Complementing reverses the order of keys, so each end comes from the operand's opposite end,
  // in the request as in the result: {2, 5} becomes {~5, ~2} = {-6, -3}.
  const Bounds open = channel.openAt(channel.node(self).left, channel.stream(self).next(), {sides.upper, sides.lower});
  return {negated(open.upper), negated(open.lower)};
}

// An operand is either final at t (waiting in its stream) or open at t.
template <class Order>
void ConnectiveOperator<Order>::advance(Channel& channel, int self) {
  const Node& node = channel.node(self);
  ValueStream& left = channel.stream(node.left);
  ValueStream& right = channel.stream(node.right);
  ValueStream& own = channel.stream(self);
  const Time count = std::min(left.size(), right.size());
  if (count == 0) return;
  // Values past the last sample the formula needs are taken, not made.
  const Time made = std::max<Time>(0, std::min(count, saturatedSum(node.demand, 1) - own.next()));
  const Key* a = left.waiting();
  const Key* b = right.waiting();
  Key* out = own.room(made);
  for (Time k = 0; k < made; ++k) out[k] = Order::pick(a[k], b[k]);
  own.commit(made);
  // Dropping count rather than made keeps both fronts at the same sample. With count 5, next 9 and
  // demand 10, two values are made but five leave each operand.
  left.drop(count);
  right.drop(count);
}

template <class Order>
Bounds ConnectiveOperator<Order>::openValue(const Channel& channel, int self, Sides sides) const {
  const Node& node = channel.node(self);
  const Time t = channel.stream(self).next();
  const auto operandAt = [&channel, t](int operand, Sides wanted) {
    const ValueStream& stream = channel.stream(operand);
    return stream.ready() ? pointBounds(stream.front()) : channel.openAt(operand, t, wanted);
  };
  const Bounds first = operandAt(node.left, sides);
  // An end the first operand holds at Order::kAbsorbing needs nothing of
  // the second.
  const Sides rest{sides.lower && first.lower != Order::kAbsorbing, sides.upper && first.upper != Order::kAbsorbing};
  Bounds result = pickBounds<Order>(first, operandAt(node.right, rest));
  // An end not asked of the second operand may hold any value, so the pick there is replaced by
  // the first operand's end.
  if (!rest.lower) result.lower = first.lower;
  if (!rest.upper) result.upper = first.upper;
  return result;
}

template struct ConnectiveOperator<Least>;
template struct ConnectiveOperator<Greatest>;

}  // namespace stl
