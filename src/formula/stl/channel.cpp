/*
 * Runs a compiled formula over the samples of a signal, handing values from each node's stream to
 * the operators above it. Node, stream and operator share one position, and the last position is
 * the whole formula. Samples come in through read() or readBlock(), bounds() can be asked in
 * between, and finish() closes what is still open. A formula that needs sample 0 alone bypasses
 * all this and is handed to a FlatEvaluation.
 */
#include "formula/stl/channel.h"

#include <algorithm>

namespace stl {

Channel::Channel(const Formula& formula, bool isHigh)
    : nodes(formula.nodes.data()),
      predicates(formula.predicates.data()),
      high(isHigh) {
  if (readAtSampleZeroAlone(formula)) {
    flat.emplace(formula);
    return;
  }
  streams.resize(formula.nodes.size());
  operators.reserve(formula.nodes.size());
  for (const Node& node : formula.nodes) {
    // Each kind must add exactly one operator, because the other methods look operators up by node
    // position.
    switch (node.kind) {
      case Kind::predicate: operators.emplace_back(PredicateOperator()); break;
      case Kind::notOp: operators.emplace_back(NegationOperator()); break;
      case Kind::andOp: operators.emplace_back(ConnectiveOperator<Least>()); break;
      case Kind::orOp: operators.emplace_back(ConnectiveOperator<Greatest>()); break;
      case Kind::always: operators.emplace_back(WindowOperator<Least>()); break;
      case Kind::eventually: operators.emplace_back(WindowOperator<Greatest>()); break;
      case Kind::until: operators.emplace_back(UntilOperator()); break;
      case Kind::historically: operators.emplace_back(PastWindowOperator<Least>()); break;
      case Kind::once: operators.emplace_back(PastWindowOperator<Greatest>()); break;
      case Kind::since: operators.emplace_back(SinceOperator()); break;
    }
  }
}

// Operands stand before their operators, so one pass in order hands every
// value on as far as it can go.
void Channel::read(const Key* sampleKeys, Time sample) {
  keys = sampleKeys;
  samples = sample + 1;
  if (flat) {
    flat->read(*this, sample);
    keys = nullptr;
    return;
  }
  const int count = static_cast<int>(operators.size());
  for (int position = 0; position < count; ++position) {
    const Node& own = nodes[position];
    if (own.kind == Kind::predicate) {
      // Samples after the node's demand are not stored: with a demand of 10, samples 0 to 10 are
      // appended and later ones skipped.
      if (sample <= own.demand) streams[static_cast<std::size_t>(position)].append(comparisonKey(own.predicate));
      continue;
    }
    std::visit([this, position](auto& o) { o.advance(*this, position); }, operators[static_cast<std::size_t>(position)]);
  }
  // The caller's keys are valid only during this call, so comparisonKey() must not be used after
  // it.
  keys = nullptr;
}

void Channel::readBlock(const Key* blockKeys, Time stride, Time sample, Time count) {
  if (count == 0) return;
  samples = sample + count;
  const int nodeCount = static_cast<int>(operators.size());
  for (int position = 0; position < nodeCount; ++position) {
    const Node& own = nodes[position];
    if (own.kind != Kind::predicate) {
      std::visit([this, position](auto& o) { o.advance(*this, position); },
                 operators[static_cast<std::size_t>(position)]);
      continue;
    }
    // The same cut as in read(), as an exclusive end: with a demand of 10, a block of 4 from
    // sample 8 ends at 11 and stores 3 keys.
    const Time end = std::min(sample + count, saturatedSum(own.demand, 1));
    if (end <= sample) continue;
    const Key* in = blockKeys + own.predicate * stride;
    const Key unknown = unknownKey(own.predicate);
    ValueStream& stream = streams[static_cast<std::size_t>(position)];
    Key* out = stream.room(end - sample);
    for (Time c = 0; c < end - sample; ++c) out[c] = in[c] != kUnknown ? in[c] : unknown;
    stream.commit(end - sample);
  }
}

Bounds Channel::openAt(int position, Time t, Sides sides) const {
  const ValueStream& s = stream(position);
  if (s.next() != t || t >= samples) return Bounds();
  return std::visit([this, position, sides](const auto& o) { return o.openValue(*this, position, sides); },
                    operators[static_cast<std::size_t>(position)]);
}

Bounds Channel::bounds(Sides sides) const {
  if (flat) return flat->bounds();
  // This test must come before openAt(), which answers only for a value not yet final and would
  // give the full range here.
  if (final()) return pointBounds(value());
  return openAt(static_cast<int>(streams.size()) - 1, 0, sides);
}

void Channel::finish() {
  if (flat) {
    flat->finish();
    return;
  }
  const int count = static_cast<int>(operators.size());
  const Time last = samples - 1;
  // Going in node order closes the operands' streams before the operators that read them.
  for (int position = 0; position < count; ++position) {
    std::visit([this, position, last](auto& o) { o.finish(*this, position, last); },
               operators[static_cast<std::size_t>(position)]);
  }
}

}  // namespace stl
