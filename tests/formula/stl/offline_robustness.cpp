#include "offline_robustness.h"

#include <algorithm>

#include "formula/stl/channel.h"
#include "formula/stl/predicate_value.h"

namespace {

using stl::Key;
using Values = std::vector<Key>;  // one per sample

Key least(Key a, Key b) { return std::min(a, b); }
Key greatest(Key a, Key b) { return std::max(a, b); }

class Offline {
 public:
  Offline(const stl::Formula& compiled, const std::vector<std::vector<double>>& samples, bool highReading)
      : formula(compiled), signal(samples), high(highReading), last(static_cast<stl::Time>(samples.size()) - 1) {}

  Values valuesOf(int position) const {
    const stl::Node& node = formula.nodes[static_cast<std::size_t>(position)];
    switch (node.kind) {
      case stl::Kind::predicate: return comparisonValues(node);
      case stl::Kind::notOp: {
        Values values = valuesOf(node.left);
        for (Key& key : values) key = stl::negated(key);
        return values;
      }
      case stl::Kind::andOp:
      case stl::Kind::orOp: {
        Values values = valuesOf(node.left);
        const Values right = valuesOf(node.right);
        for (std::size_t t = 0; t < values.size(); ++t) {
          values[t] = node.kind == stl::Kind::andOp ? least(values[t], right[t]) : greatest(values[t], right[t]);
        }
        return values;
      }
      case stl::Kind::always:
      case stl::Kind::eventually: return windowValues(node, valuesOf(node.left));
      case stl::Kind::until: return untilValues(node, valuesOf(node.left), valuesOf(node.right));
      case stl::Kind::once:
      case stl::Kind::historically: return pastWindowValues(node, valuesOf(node.left));
      case stl::Kind::since: return sinceValues(node, valuesOf(node.left), valuesOf(node.right));
    }
    return {};
  }

 private:
  Values comparisonValues(const stl::Node& node) const {
    const stl::Predicate& predicate = formula.predicates[static_cast<std::size_t>(node.predicate)];
    std::vector<double> stack(static_cast<std::size_t>(formula.stackDepth));
    Values values;
    for (const std::vector<double>& state : signal) {
      Key key = stl::predicateKey(predicate, state.data(), stack.data());
      if (key == stl::kUnknown) key = high != predicate.negated ? stl::kHighest : stl::kLowest;
      values.push_back(key);
    }
    return values;
  }

  stl::Time windowEnd(stl::Time t, const stl::Node& node) const {
    return node.to >= stl::kUnbounded ? last : std::min(last, t + node.to);
  }

  Values windowValues(const stl::Node& node, const Values& operand) const {
    const bool always = node.kind == stl::Kind::always;
    Values values;
    for (stl::Time t = 0; t <= last; ++t) {
      Key value = always ? stl::kHighest : stl::kLowest;
      for (stl::Time s = t + node.from; s <= windowEnd(t, node); ++s) {
        value = always ? least(value, operand[static_cast<std::size_t>(s)])
                       : greatest(value, operand[static_cast<std::size_t>(s)]);
      }
      values.push_back(value);
    }
    return values;
  }

  Values untilValues(const stl::Node& node, const Values& f, const Values& g) const {
    Values values;
    for (stl::Time t = 0; t <= last; ++t) {
      Key value = stl::kLowest;
      for (stl::Time s = t + node.from; s <= windowEnd(t, node); ++s) {
        Key candidate = g[static_cast<std::size_t>(s)];
        for (stl::Time u = t; u < s; ++u) candidate = least(candidate, f[static_cast<std::size_t>(u)]);
        value = greatest(value, candidate);
      }
      values.push_back(value);
    }
    return values;
  }

  // The first sample of the window [t-b, t-a], cut at 0.
  static stl::Time pastStart(stl::Time t, const stl::Node& node) {
    return node.to >= stl::kUnbounded ? 0 : std::max<stl::Time>(0, t - node.to);
  }

  Values pastWindowValues(const stl::Node& node, const Values& operand) const {
    const bool historically = node.kind == stl::Kind::historically;
    Values values;
    for (stl::Time t = 0; t <= last; ++t) {
      Key value = historically ? stl::kHighest : stl::kLowest;
      for (stl::Time s = pastStart(t, node); s <= t - node.from; ++s) {
        value = historically ? least(value, operand[static_cast<std::size_t>(s)])
                             : greatest(value, operand[static_cast<std::size_t>(s)]);
      }
      values.push_back(value);
    }
    return values;
  }

  Values sinceValues(const stl::Node& node, const Values& f, const Values& g) const {
    Values values;
    for (stl::Time t = 0; t <= last; ++t) {
      Key value = stl::kLowest;
      for (stl::Time s = pastStart(t, node); s <= t - node.from; ++s) {
        Key candidate = g[static_cast<std::size_t>(s)];
        for (stl::Time u = s + 1; u <= t; ++u) candidate = least(candidate, f[static_cast<std::size_t>(u)]);
        value = greatest(value, candidate);
      }
      values.push_back(value);
    }
    return values;
  }

  const stl::Formula& formula;
  const std::vector<std::vector<double>>& signal;
  bool high;
  stl::Time last;
};

}  // namespace

stl::Key offlineKey(const stl::Formula& formula, const std::vector<std::vector<double>>& signal, bool high) {
  return Offline(formula, signal, high).valuesOf(formula.root()).front();
}

stl::Bounds offlineBounds(const stl::Formula& formula, const std::vector<std::vector<double>>& signal) {
  return {offlineKey(formula, signal, false), offlineKey(formula, signal, true)};
}
