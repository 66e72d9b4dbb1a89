// A model's math as data: straight-line programs for a stack machine, run by
// one evaluator written over the number type, as a templated odefun is
// (models/templated_odefun.h). An imported model too large to compile in
// reasonable time (thousands of reactions) is written as such programs:
// its unit holds arrays of numbers, which compile in seconds, and odefun
// runs them over double for the right-hand side, over Dual for the exact
// Jacobian and over Traced for its pattern.
//
// Each operation does what the generated expression it stands for does, in
// the same order, so the double instance gives the same bits as the
// compiled form of the same math. Truth values are numbers: 1 for true, 0
// for false, and any nonzero number (NaN included) holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "models/real_math.h"

namespace models {

// An instruction is one 32-bit word: the operation in the low 8 bits and its
// operand (an index, or which function) in the 24 above.
enum class Operation : std::uint8_t {
  constant,   // push constants[operand]
  state,      // push x[operand] (0-based)
  parameter,  // push p[operand]
  slot,       // push slots[operand], an earlier value of the model's math
  time,       // push t
  negate,     // a -> -a
  add,        // a b -> a + b
  subtract,
  multiply,
  divide,
  logicalNot,  // a -> !a
  logicalAnd,  // a b -> a && b
  logicalOr,
  less,  // a b -> a < b
  lessEqual,
  greater,
  greaterEqual,
  equal,
  notEqual,
  select,     // c a b -> c ? a : b
  function1,  // a -> f(a), f the operand's Function1
  function2,  // a b -> f(a, b), f the operand's Function2
  store,      // pops into slots[operand]
  result,     // pops into results[operand]
};

enum class Function1 : std::uint8_t {
  exp, log, log10, sqrt, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, asinh, acosh, atanh,
  fabs, floor, ceil, trunc, tgamma,
};

enum class Function2 : std::uint8_t { pow, fmax, fmin, fmod };

constexpr std::uint32_t instruction(Operation operation, std::uint32_t operand = 0) {
  return static_cast<std::uint32_t>(operation) | (operand << 8);
}

// The largest operand an instruction holds.
constexpr std::uint32_t largestOperand = (1u << 24) - 1;

// A program: its instructions and the constants they push.
struct ExpressionProgram {
  const std::uint32_t* code;
  std::size_t length;
  const double* constants;
};

namespace program_detail {

template <class Real>
bool holds(const Real& value) {
  return value != Real(0.0);
}

template <class Real>
Real truth(bool value) {
  return Real(value ? 1.0 : 0.0);
}

template <class Real>
Real apply(Function1 f, const Real& a) {
  switch (f) {
    case Function1::exp: return math::exp(a);
    case Function1::log: return math::log(a);
    case Function1::log10: return math::log10(a);
    case Function1::sqrt: return math::sqrt(a);
    case Function1::sin: return math::sin(a);
    case Function1::cos: return math::cos(a);
    case Function1::tan: return math::tan(a);
    case Function1::asin: return math::asin(a);
    case Function1::acos: return math::acos(a);
    case Function1::atan: return math::atan(a);
    case Function1::sinh: return math::sinh(a);
    case Function1::cosh: return math::cosh(a);
    case Function1::tanh: return math::tanh(a);
    case Function1::asinh: return math::asinh(a);
    case Function1::acosh: return math::acosh(a);
    case Function1::atanh: return math::atanh(a);
    case Function1::fabs: return math::fabs(a);
    case Function1::floor: return math::floor(a);
    case Function1::ceil: return math::ceil(a);
    case Function1::trunc: return math::trunc(a);
    case Function1::tgamma: return math::tgamma(a);
  }
  return a;
}

template <class Real>
Real apply(Function2 f, const Real& a, const Real& b) {
  switch (f) {
    case Function2::pow: return math::pow(a, b);
    case Function2::fmax: return math::fmax(a, b);
    case Function2::fmin: return math::fmin(a, b);
    case Function2::fmod: return math::fmod(a, b);
  }
  return a;
}

}  // namespace program_detail

// Runs `program` at time t, state x and parameters p. `slots` holds the
// values the program stores and reads back; the evaluation stack follows
// them, from `stack` on (as deep as the program needs: its writer knows).
// Results go to results[operand].
template <class Real>
void runProgram(const ExpressionProgram& program, double t, const Real* x, const double* p, Real* slots, Real* stack,
                Real* results) {
  using program_detail::apply;
  using program_detail::holds;
  using program_detail::truth;
  Real* top = stack;  // one past the top value
  for (std::size_t k = 0; k < program.length; ++k) {
    const std::uint32_t word = program.code[k];
    const std::uint32_t operand = word >> 8;
    switch (static_cast<Operation>(word & 0xffu)) {
      case Operation::constant: *top++ = Real(program.constants[operand]); break;
      case Operation::state: *top++ = x[operand]; break;
      case Operation::parameter: *top++ = Real(p[operand]); break;
      case Operation::slot: *top++ = slots[operand]; break;
      case Operation::time: *top++ = Real(t); break;
      case Operation::negate: top[-1] = -top[-1]; break;
      case Operation::add: --top; top[-1] = top[-1] + top[0]; break;
      case Operation::subtract: --top; top[-1] = top[-1] - top[0]; break;
      case Operation::multiply: --top; top[-1] = top[-1] * top[0]; break;
      case Operation::divide: --top; top[-1] = top[-1] / top[0]; break;
      case Operation::logicalNot: top[-1] = truth<Real>(!holds(top[-1])); break;
      case Operation::logicalAnd: --top; top[-1] = truth<Real>(holds(top[-1]) && holds(top[0])); break;
      case Operation::logicalOr: --top; top[-1] = truth<Real>(holds(top[-1]) || holds(top[0])); break;
      case Operation::less: --top; top[-1] = truth<Real>(top[-1] < top[0]); break;
      case Operation::lessEqual: --top; top[-1] = truth<Real>(top[-1] <= top[0]); break;
      case Operation::greater: --top; top[-1] = truth<Real>(top[-1] > top[0]); break;
      case Operation::greaterEqual: --top; top[-1] = truth<Real>(top[-1] >= top[0]); break;
      case Operation::equal: --top; top[-1] = truth<Real>(top[-1] == top[0]); break;
      case Operation::notEqual: --top; top[-1] = truth<Real>(top[-1] != top[0]); break;
      case Operation::select:
        top -= 2;
        top[-1] = holds(top[-1]) ? top[0] : top[1];
        break;
      case Operation::function1: top[-1] = apply(static_cast<Function1>(operand), top[-1]); break;
      case Operation::function2:
        --top;
        top[-1] = apply(static_cast<Function2>(operand), top[-1], top[0]);
        break;
      case Operation::store: slots[operand] = *--top; break;
      case Operation::result: results[operand] = *--top; break;
    }
  }
}

}  // namespace models
