// A formula of the signal temporal logic dialect, as its parser compiles it.
//
// The signal is the trajectory sampled once per step: sample k is the state
// at time k*dt, k = 0 .. N, where N is the last sample read. Intervals are
// written in model time and kept in samples: [a,b] with a = i*dt, b = j*dt
// holds the samples t+i .. t+j of a formula read at sample t. Every formula
// has at every sample t a robustness r(t) and a Boolean value h(t):
//
//   formula            robustness r(t)                      holds h(t)
//   e1 >= e2           e1 - e2                              e1 >= e2
//   e1 >  e2           e1 - e2                              e1 >  e2
//   e1 <= e2           e2 - e1                              e1 <= e2
//   e1 <  e2           e2 - e1                              e1 <  e2
//   not f              -r_f(t)                              not h_f(t)
//   f and g            min(r_f(t), r_g(t))                  h_f(t) and h_g(t)
//   f or g             max(r_f(t), r_g(t))                  h_f(t) or h_g(t)
//   f implies g        max(-r_f(t), r_g(t))                 not h_f(t) or h_g(t)
//   always[a,b] f      min of r_f(s), s in W(t)             h_f(s) for every s in W(t)
//   eventually[a,b] f  max of r_f(s), s in W(t)             h_f(s) for some s in W(t)
//   f until[a,b] g     max over s in W(t) of                for some s in W(t): h_g(s),
//                      min(r_g(s), min of r_f(u),           and h_f(u) for t <= u < s
//                      t <= u < s)
//   historically[a,b] f  min of r_f(s), s in P(t)           h_f(s) for every s in P(t)
//   once[a,b] f        max of r_f(s), s in P(t)             h_f(s) for some s in P(t)
//   f since[a,b] g     max over s in P(t) of                for some s in P(t): h_g(s),
//                      min(r_g(s), min of r_f(u),           and h_f(u) for s < u <= t
//                      s < u <= t)
//
// with W(t) = [t+i, t+j] cut at N and P(t) = [t-j, t-i] cut at 0. The minimum over no sample is +inf and
// the maximum -inf, so a window past the end holds for always and fails for
// eventually and until, and one before the start holds for historically and
// fails for once and since. The verdict is h(0) and the formula's robustness
// r(0). A comparison of equal sides has robustness 0 whether it holds or
// not: the Boolean value is carried beside the robustness (see
// robustness_key.h), so min and max decide h exactly as they pick r, and
// r > 0 implies h, r < 0 implies not h.
//
// A NaN sample reads as unknown: the comparison may have any robustness and
// either value there, so the verdict is decided only when it is the same for
// all of them, and the robustness only when it is one number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stl {

// Times and window ends, in samples. A window without an end reaches the
// last sample; kUnbounded stands for it and stays far from overflow when
// added to any sample index.
using Time = std::int64_t;
constexpr Time kUnbounded = INT64_MAX / 4;

inline Time saturatedSum(Time a, Time b) { return a >= kUnbounded - b ? kUnbounded : a + b; }

// One instruction of an arithmetic expression in postfix order.
enum class Op { constant, state, add, subtract, multiply, divide, negate, absolute };

struct Instruction {
  Op op = Op::constant;
  double value = 0;  // constant
  // state: 0-based position in the state vector, followed by the
  // observables (stateCount + j for observable j, 0-based)
  int index = 0;
};

enum class Comparison { less, lessEqual, greater, greaterEqual };

// e1 <op> e2, each side a postfix program.
struct Predicate {
  std::vector<Instruction> left;
  std::vector<Instruction> right;
  Comparison comparison = Comparison::greaterEqual;
  // Under an odd number of negations: a larger robustness here makes the
  // whole formula's smaller.
  bool negated = false;
};

// `implies` is compiled to `or` with a negated first operand.
enum class Kind { predicate, notOp, andOp, orOp, always, eventually, until, once, historically, since };

struct Node {
  Kind kind = Kind::predicate;
  int left = -1;       // first operand in Formula::nodes; -1: none
  int right = -1;      // second operand (and, or, until)
  int predicate = -1;  // position in Formula::predicates
  Time from = 0;       // window [from, to] in samples (back from t for once, historically, since)
  Time to = 0;         // kUnbounded: to the last sample
  // Last sample at which the formula needs this node's value; kUnbounded
  // when it needs it up to the end.
  Time demand = 0;
  // Samples after t that this node's value at t depends on.
  Time horizon = 0;
};

// Operands stand before their operators; the root is the last node.
struct Formula {
  std::vector<Node> nodes;  // empty when the text was refused
  std::vector<Predicate> predicates;
  std::string text;
  std::string refusal;  // why, with the position; empty when accepted
  int maxIndex = 0;     // largest 1-based state index read
  int stateCount = 0;
  int observableCount = 0;  // the observables a state index may read after the states
  bool readsObservables = false;
  double dt = 0;
  int stackDepth = 0;  // deepest evaluation stack of any expression

  bool accepted() const { return !nodes.empty(); }
  int root() const { return static_cast<int>(nodes.size()) - 1; }
  // Samples the verdict and robustness depend on (0 .. horizon); kUnbounded
  // when they depend on the whole trajectory.
  Time horizon() const { return accepted() ? nodes.back().horizon : 0; }
};

using CompiledFormula = std::shared_ptr<const Formula>;

}  // namespace stl
