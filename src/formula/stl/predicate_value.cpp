#include "formula/stl/predicate_value.h"

#include <cmath>

#include "formula/stl/channel.h"

namespace stl {

double expressionValue(const std::vector<Instruction>& program, const double* state, double* stack) {
  int top = -1;
  for (const Instruction& step : program) {
    switch (step.op) {
      case Op::constant: stack[++top] = step.value; break;
      case Op::state: stack[++top] = state[step.index]; break;
      case Op::add: --top, stack[top] = stack[top] + stack[top + 1]; break;
      case Op::subtract: --top, stack[top] = stack[top] - stack[top + 1]; break;
      case Op::multiply: --top, stack[top] = stack[top] * stack[top + 1]; break;
      case Op::divide: --top, stack[top] = stack[top] / stack[top + 1]; break;
      case Op::negate: stack[top] = -stack[top]; break;
      case Op::absolute: stack[top] = std::fabs(stack[top]); break;
    }
  }
  return stack[0];
}

namespace {

// A side that is one state or one constant, as most are, is read directly.
double sideValue(const std::vector<Instruction>& program, const double* state, double* stack) {
  if (program.size() == 1) return program.front().op == Op::state ? state[program.front().index] : program.front().value;
  return expressionValue(program, state, stack);
}

}  // namespace

Key predicateKey(const Predicate& predicate, const double* state, double* stack) {
  const double left = sideValue(predicate.left, state, stack);
  const double right = sideValue(predicate.right, state, stack);
  if (std::isnan(left) || std::isnan(right)) return kUnknown;
  switch (predicate.comparison) {
    case Comparison::greaterEqual: return comparisonKey(left - right, left >= right);
    case Comparison::greater: return comparisonKey(left - right, left > right);
    case Comparison::lessEqual: return comparisonKey(right - left, left <= right);
    default: return comparisonKey(right - left, left < right);
  }
}

}  // namespace stl
