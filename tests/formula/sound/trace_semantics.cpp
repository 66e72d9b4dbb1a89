/*
 * Evaluates a formula node to 1, 0 or -1 for undecided, by recursion over the nodes and the steps
 * seen so far. Three small functions carry the three-valued logic, and the temporal cases fold
 * their operand's verdicts through them. What the unseen steps may still change is added last,
 * through beyondSeen.
 */
#include "trace_semantics.h"

#include <algorithm>
#include <cmath>

namespace reference {

namespace {

// The undecided value needs its own case, since 1 - v would turn -1 into 2.
int notOf(int v) { return v == -1 ? -1 : 1 - v; }

// A 0 outweighs an undecided side: 0 with -1 gives 0, but 1 with -1 stays -1.
int andOf(int a, int b) {
  if (a == 0 || b == 0) return 0;
  return a == 1 && b == 1 ? 1 : -1;
}

int orOf(int a, int b) { return notOf(andOf(notOf(a), notOf(b))); }

struct Evaluator {
  const sound::Formula& formula;
  const Trace& trace;
  bool finalSeen;

  int seen() const { return static_cast<int>(trace.size()); }

  // What lies beyond the last step seen: nothing, or steps still unknown.
  int beyondSeen(int ifNothing) const { return finalSeen ? ifNothing : -1; }

  // A proposition reads trace[s - 1] directly, so s must lie between 1 and seen().
  int at(int position, int s) const {
    const sound::FormulaNode& node = formula.nodes[static_cast<std::size_t>(position)];
    switch (node.kind) {
      case sound::Kind::atomic: {
        const double x = trace[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(node.index - 1)];
        if (std::isnan(x)) return -1;  // undecided for good
        return node.lower <= x && x <= node.upper ? 1 : 0;
      }
      case sound::Kind::notOp: return notOf(at(node.left, s));
      case sound::Kind::andOp: return andOf(at(node.left, s), at(node.right, s));
      case sound::Kind::orOp: return orOf(at(node.left, s), at(node.right, s));
      case sound::Kind::implOp: return orOf(notOf(at(node.left, s)), at(node.right, s));
      case sound::Kind::next: return s < seen() ? at(node.left, s + 1) : beyondSeen(0);
      case sound::Kind::atStep: return node.from <= seen() ? at(node.left, node.from) : beyondSeen(0);
      case sound::Kind::eventually: {
        int verdict = 0;
        for (int t = std::max(s, node.from); t <= std::min(node.to, seen()); ++t) {
          verdict = orOf(verdict, at(node.left, t));
        }
        // An open window leaves a 1 standing and turns a 0 into -1, as a later step may still
        // satisfy it. After the final step the added 0 changes nothing.
        return node.to > seen() ? orOf(verdict, beyondSeen(0)) : verdict;
      }
      case sound::Kind::always: {
        int verdict = 1;
        for (int t = std::max(s, node.from); t <= std::min(node.to, seen()); ++t) {
          verdict = andOf(verdict, at(node.left, t));
        }
        return node.to > seen() ? andOf(verdict, beyondSeen(1)) : verdict;
      }
      case sound::Kind::until: {
        // Some t in the window with g at t and f at every step from s before t.
        int verdict = 0;
        int leftSoFar = 1;  // f at every step from s before t
        // Starts at s even when the window opens later, because the left side must hold from s on.
        for (int t = s; t <= std::min(node.to, seen()); ++t) {
          // Comes before leftSoFar takes in step t: the left side need not hold at the step where
          // the right side does.
          if (t >= node.from) verdict = orOf(verdict, andOf(leftSoFar, at(node.right, t)));
          leftSoFar = andOf(leftSoFar, at(node.left, t));
        }
        // Once the left side has failed, leftSoFar is 0 and the unseen steps cannot help, so the
        // verdict is settled even with the window open.
        return node.to > seen() ? orOf(verdict, andOf(leftSoFar, beyondSeen(0))) : verdict;
      }
    }
    return -1;
  }
};

}  // namespace

int soundVerdict(const sound::Formula& formula, int position, int step, const Trace& trace, bool finalSeen) {
  return Evaluator{formula, trace, finalSeen}.at(position, step);
}

}  // namespace reference
