// The key of a comparison at one sample: both sides evaluated in their
// written order, then the difference and the Boolean value together
// (robustness_key.h). The online checker and any other reading of the
// semantics share this function, so they agree to the last bit.
#pragma once

#include <cmath>
#include <limits>

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

// A comparison read on a NaN sample.
constexpr Key kUnknown = std::numeric_limits<Key>::max();

// `stack` holds at least Formula::stackDepth doubles.
double expressionValue(const std::vector<Instruction>& program, const double* state, double* stack);

inline bool isLeaf(const Instruction& step) { return step.op == Op::state || step.op == Op::constant; }

inline double leafValue(const Instruction& leaf, const double* state) {
  return leaf.op == Op::state ? state[leaf.index] : leaf.value;
}

// A side that is one state or constant, or one operation on two of them, as
// most are, is computed directly, with the same operation.
inline double sideValue(const std::vector<Instruction>& program, const double* state, double* stack) {
  if (program.size() == 1) return leafValue(program.front(), state);
  if (program.size() == 3 && isLeaf(program[0]) && isLeaf(program[1])) {
    const double a = leafValue(program[0], state);
    const double b = leafValue(program[1], state);
    switch (program[2].op) {
      case Op::add: return a + b;
      case Op::subtract: return a - b;
      case Op::multiply: return a * b;
      case Op::divide: return a / b;
      default: break;
    }
  }
  return expressionValue(program, state, stack);
}

// The key of `left <comparison> right`; kUnknown when a side is NaN. The
// usual case, sides that differ, costs one test.
inline Key sidesKey(double left, double right, Comparison comparison) {
  const bool greater = comparison == Comparison::greater || comparison == Comparison::greaterEqual;
  const double difference = greater ? left - right : right - left;
  if (difference != 0 && difference == difference) return keyOf(difference);
  if (std::isnan(left) || std::isnan(right)) return kUnknown;
  switch (comparison) {
    case Comparison::greaterEqual: return comparisonKey(difference, left >= right);
    case Comparison::greater: return comparisonKey(difference, left > right);
    case Comparison::lessEqual: return comparisonKey(difference, left <= right);
    default: return comparisonKey(difference, left < right);
  }
}

inline Key predicateKey(const Predicate& predicate, const double* state, double* stack) {
  return sidesKey(sideValue(predicate.left, state, stack), sideValue(predicate.right, state, stack),
                  predicate.comparison);
}

}  // namespace stl
