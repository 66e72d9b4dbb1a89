// A formula of the sound dialect, as its strict parser builds it.
//
// Meaning, over a finite trace of steps 1..N (step 1 is the first update;
// N is the step whose update carries the final-step flag). A formula holds
// or fails at each step s of 1..N; the verdict is its value at step 1.
//   [i,lo,hi]     lo <= v[i] <= hi for the values v handed in at step s;
//                 an upper limit written as -1 or inf means none. A NaN
//                 value leaves the proposition undecided at that step, as
//                 if not yet seen, for good: a verdict that depends on it
//                 stays -1 at the final step too, the one exception to the
//                 two-valued meaning there.
//   !f, f&g, f|g, f~g   not, and, or, implies, at the same step.
//   Xf            f at step s+1; false at step N.
//   F{a,b}f       f at some step t with max(s,a) <= t <= min(b,N).
//   G{a,b}f       f at every step t with max(s,a) <= t <= min(b,N).
//   f U{a,b} g    g at some step t with max(s,a) <= t <= min(b,N), and f at
//                 every step from s up to, not including, t.
//   I{k}f         f at step k when k <= N; false when k > N.
// Windows are absolute step numbers, as in the specified dialect: {k} is
// {1,k}, and no braces mean {1, no end}. An empty window (s > b) makes F and
// U false and G true. Bounds are never inherited by inner operators.
//
// Online, before the final step, N is unknown and at least the current step.
// Each subformula at each step seen so far has a verdict of Kleene's strong
// three-valued logic: the connectives combine their operands' verdicts, and
// F, G, U are the Kleene disjunction or conjunction over their window, where
// steps not yet seen are undecided. A verdict of 1 or 0 thus holds for every
// continuation of the trace, and at the final step every verdict is 1 or 0
// and equals the two-valued meaning above, unless it rests on a NaN value.
#pragma once

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace sound {

enum class Kind { atomic, notOp, andOp, orOp, implOp, next, eventually, always, until, atStep };

// The end of a window that has none.
constexpr int kNoEnd = INT_MAX;

struct FormulaNode {
  Kind kind = Kind::atomic;
  int left = -1;   // position of the first operand in Formula::nodes; -1: none
  int right = -1;  // position of the second operand; -1: none
  // F, G, U: the window [from, to]; I: the step, from == to.
  int from = 1;
  int to = kNoEnd;
  bool explicitWindow = false;  // written with braces
  // Atomic proposition: lower <= values[index - 1] <= upper.
  int index = 0;
  double lower = 0;
  double upper = std::numeric_limits<double>::infinity();
};

// Operands stand before their operators, so a walk from the front meets
// every operand before its user; the root is the last node.
struct Formula {
  std::vector<FormulaNode> nodes;  // empty when the text was refused
  std::string refusal;             // why, with the position; empty when accepted
  int maxIndex = 0;                // largest proposition index

  bool accepted() const { return !nodes.empty(); }
  int root() const { return static_cast<int>(nodes.size()) - 1; }
};

}  // namespace sound
