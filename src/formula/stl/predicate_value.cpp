/*
 * Evaluates one side of a comparison, given as a postfix program, on a stack the caller provides.
 */
#include "formula/stl/predicate_value.h"

#include <cmath>

namespace stl {

double expressionValue(const std::vector<Instruction>& program, const double* state, double* stack) {
  int top = -1;
  for (const Instruction& step : program) {
    switch (step.op) {
      case Op::constant: stack[++top] = step.value; break;
      case Op::state: stack[++top] = state[step.index]; break;
      // The left operand was pushed first, so after --top it is at top and the right one just
      // above: 7, 2, subtract leaves 5.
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

}  // namespace stl
