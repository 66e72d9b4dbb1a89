/*
 * Computes the robustness key at sample 0 of a complete signal. valuesOf works bottom up: it asks
 * the operands for a key at each sample, then combines these lists, so a temporal node can look up
 * any sample its window covers. Windows here are offsets from the current sample, ahead for the
 * future operators and back for the past ones. A comparison with an unknown key is read as highest
 * or lowest, and offlineBounds runs the evaluation once for each reading.
 */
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
        // The reading is not switched here for the operand; comparisonValues has already allowed
        // for negation through predicate.negated.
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
      case stl::Kind::eventually:
      case stl::Kind::once:
      case stl::Kind::historically: return windowValues(node, valuesOf(node.left));
      case stl::Kind::until:
      case stl::Kind::since: return chainValues(node, valuesOf(node.left), valuesOf(node.right));
    }
    return {};
  }

 private:
  Values comparisonValues(const stl::Node& node) const {
    const stl::Predicate& predicate = formula.predicates[static_cast<std::size_t>(node.predicate)];
    // Scratch space for evaluating the two sides, sized once for the formula and reused for each
    // sample.
    std::vector<double> stack(static_cast<std::size_t>(formula.stackDepth));
    Values values;
    for (const std::vector<double>& state : signal) {
      Key key = stl::predicateKey(predicate, state.data(), stack.data());
      // Under the high reading a negated predicate gets the lowest key, which the negation above
      // it turns into the highest. Choosing by high alone would push the result the wrong way.
      if (key == stl::kUnknown) key = high != predicate.negated ? stl::kHighest : stl::kLowest;
      values.push_back(key);
    }
    return values;
  }

  stl::Time windowEnd(stl::Time t, const stl::Node& node) const {
    return node.to >= stl::kUnbounded ? last : std::min(last, t + node.to);
  }

  // The samples [first, last] a window of `node` holds at t: ahead of t
  // cut at the last sample, or back from t cut at the first.
  struct Span {
    // Both ends are included, so first > last means an empty window and the loops over it do not
    // run.
    stl::Time first, last;
  };
  Span windowAt(stl::Time t, const stl::Node& node) const {
    if (node.kind == stl::Kind::once || node.kind == stl::Kind::historically || node.kind == stl::Kind::since) {
      // For an interval of 1 to 3 at t = 2 this gives samples 0 to 1, as 2 - 3 is cut to 0. At t =
      // 0 the end is -1, before the start, and the window is empty.
      return {node.to >= stl::kUnbounded ? 0 : std::max<stl::Time>(0, t - node.to), t - node.from};
    }
    // Close to the end of the signal t + node.from can pass the last sample; the span is then
    // empty and no sample outside the signal is read.
    return {t + node.from, windowEnd(t, node)};
  }

  Values windowValues(const stl::Node& node, const Values& operand) const {
    const bool takesLeast = node.kind == stl::Kind::always || node.kind == stl::Kind::historically;
    Values values;
    for (stl::Time t = 0; t <= last; ++t) {
      // The starting value never wins against a real key, and it is the answer for an empty
      // window: highest for always and historically, lowest for eventually and once.
      Key value = takesLeast ? stl::kHighest : stl::kLowest;
      const Span window = windowAt(t, node);
      for (stl::Time s = window.first; s <= window.last; ++s) {
        value = takesLeast ? least(value, operand[static_cast<std::size_t>(s)])
                           : greatest(value, operand[static_cast<std::size_t>(s)]);
      }
      values.push_back(value);
    }
    return values;
  }

  // until and since: the greatest over the window of the least of g at s
  // and f on the way from t to s (t <= u < s ahead, s < u <= t back).
  Values chainValues(const stl::Node& node, const Values& f, const Values& g) const {
    const bool ahead = node.kind == stl::Kind::until;
    Values values;
    for (stl::Time t = 0; t <= last; ++t) {
      Key value = stl::kLowest;
      const Span window = windowAt(t, node);
      for (stl::Time s = window.first; s <= window.last; ++s) {
        Key candidate = g[static_cast<std::size_t>(s)];
        // For until with t = 2 and s = 5 the way is 2 to 4; for since with t = 5 and s = 2 it is 3
        // to 5. With s equal to t both forms are empty, and g alone decides.
        const Span way = ahead ? Span{t, s - 1} : Span{s + 1, t};
        for (stl::Time u = way.first; u <= way.last; ++u) candidate = least(candidate, f[static_cast<std::size_t>(u)]);
        value = greatest(value, candidate);
      }
      values.push_back(value);
    }
    return values;
  }

  // The formula and the signal are held by reference, so both must outlive the object; offlineKey
  // uses it within a single expression.
  const stl::Formula& formula;
  const std::vector<std::vector<double>>& signal;
  bool high;
  stl::Time last;
};

}  // namespace

// The signal needs at least one sample, because front() takes the key of sample 0 from a list with
// one entry per sample.
stl::Key offlineKey(const stl::Formula& formula, const std::vector<std::vector<double>>& signal, bool high) {
  return Offline(formula, signal, high).valuesOf(formula.root()).front();
}

stl::Bounds offlineBounds(const stl::Formula& formula, const std::vector<std::vector<double>>& signal) {
  // The low reading goes first and the high one second; the two are equal when no unknown
  // comparison affects the result.
  return {offlineKey(formula, signal, false), offlineKey(formula, signal, true)};
}
