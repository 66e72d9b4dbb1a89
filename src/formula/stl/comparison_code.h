// A comparison laid out for the checker's loops over samples: each side a
// state, a constant, one operation on two of them (as most sides are), the
// absolute value of such an operation, or else its postfix program; the
// same operations as expressionValue() in predicate_value.h, so the same
// bits.
//
// States are read at positions of a row the caller chooses: the full state
// vector, or a row holding only the states the formula reads, in the order
// of `rowOf` (each state's position in that row).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "formula/stl/predicate_value.h"
#include "formula/stl/stl_formula.h"

namespace stl {

class ComparisonCode {
 public:
  // `rowOf(i)`: where state i (0-based) stands in the rows key() reads.
  ComparisonCode(const Predicate& predicate, const std::function<int(int)>& rowOf)
      : left(predicate.left, rowOf), right(predicate.right, rowOf), comparison(predicate.comparison) {}
  explicit ComparisonCode(const Predicate& predicate) : ComparisonCode(predicate, [](int index) { return index; }) {}

  // `stack` holds at least Formula::stackDepth doubles.
  Key key(const double* row, double* stack) const {
    return sidesKey(left.value(row, stack), right.value(row, stack), comparison);
  }

  // key() over a block of samples held by columns: state i of the row at
  // sample c is columns[i * stride + c]. `scratch` holds at least
  // 2 * stackDepth * count doubles and `pointers` stackDepth entries. Each
  // operation runs over the whole block at once. True when a key is unknown.
  bool keys(const double* columns, std::size_t stride, std::size_t count, double* scratch,
            std::vector<const double*>& pointers, std::size_t stackDepth, Key* out) const {
    const double* leftValues = left.values(columns, stride, count, scratch, pointers);
    const double* rightValues = right.values(columns, stride, count, scratch + stackDepth * count, pointers);
    const bool greater = comparison == Comparison::greater || comparison == Comparison::greaterEqual;
    const double* larger = greater ? leftValues : rightValues;
    const double* smaller = greater ? rightValues : leftValues;
    bool unknown = false;
    for (std::size_t c = 0; c < count; ++c) {
      const double difference = larger[c] - smaller[c];
      if (difference != 0 && difference == difference) {
        out[c] = keyOf(difference);
      } else {
        out[c] = sidesKey(leftValues[c], rightValues[c], comparison);
        unknown = unknown || out[c] == kUnknown;
      }
    }
    return unknown;
  }

 private:
  // A state (index >= 0) or a constant.
  struct Leaf {
    int index = -1;
    double constant = 0;
    double value(const double* row) const { return index >= 0 ? row[index] : constant; }
  };

  struct Side {
    Side(const std::vector<Instruction>& code, const std::function<int(int)>& rowOf) : program(code) {
      for (Instruction& step : program) {
        if (step.op == Op::state) step.index = rowOf(step.index);
      }
      const auto leafOf = [](const Instruction& step) {
        Leaf leaf;
        if (step.op == Op::state) leaf.index = step.index;
        leaf.constant = step.value;
        return leaf;
      };
      // abs(...) of such a side, as a distance from a target is.
      const bool absolute = program.size() == 4 && program[3].op == Op::absolute;
      const std::size_t length = absolute ? 3 : program.size();
      if (program.size() == 1 && isLeaf(program[0])) {
        shape = Op::constant;
        a = leafOf(program[0]);
      } else if (length == 3 && isLeaf(program[0]) && isLeaf(program[1]) &&
                 (program[2].op == Op::add || program[2].op == Op::subtract || program[2].op == Op::multiply ||
                  program[2].op == Op::divide)) {
        shape = program[2].op;
        a = leafOf(program[0]);
        b = leafOf(program[1]);
        ofAbsolute = absolute;
      }
    }
    double value(const double* row, double* stack) const {
      double result;
      switch (shape) {
        case Op::constant: return a.value(row);
        case Op::add: result = a.value(row) + b.value(row); break;
        case Op::subtract: result = a.value(row) - b.value(row); break;
        case Op::multiply: result = a.value(row) * b.value(row); break;
        case Op::divide: result = a.value(row) / b.value(row); break;
        default: return expressionValue(program, row, stack);
      }
      return ofAbsolute ? std::fabs(result) : result;
    }
    // The side's values over a block (see keys()): a state's column itself,
    // or a column of `scratch`, a stack of columns of `count` values.
    const double* values(const double* columns, std::size_t stride, std::size_t count, double* scratch,
                         std::vector<const double*>& pointers) const {
      std::size_t top = 0;  // columns on the stack
      for (const Instruction& step : program) {
        double* own = scratch + top * count;  // the column of the stack's next entry
        switch (step.op) {
          case Op::constant:
            std::fill(own, own + count, step.value);
            pointers[top++] = own;
            continue;
          case Op::state: pointers[top++] = columns + static_cast<std::size_t>(step.index) * stride; continue;
          case Op::negate:
          case Op::absolute: {
            double* result = own - count;
            const double* operand = pointers[top - 1];
            if (step.op == Op::negate) {
              for (std::size_t c = 0; c < count; ++c) result[c] = -operand[c];
            } else {
              for (std::size_t c = 0; c < count; ++c) result[c] = std::fabs(operand[c]);
            }
            pointers[top - 1] = result;
            continue;
          }
          default: break;
        }
        double* result = own - 2 * count;
        const double* first = pointers[top - 2];
        const double* second = pointers[top - 1];
        switch (step.op) {
          case Op::add: for (std::size_t c = 0; c < count; ++c) result[c] = first[c] + second[c]; break;
          case Op::subtract: for (std::size_t c = 0; c < count; ++c) result[c] = first[c] - second[c]; break;
          case Op::multiply: for (std::size_t c = 0; c < count; ++c) result[c] = first[c] * second[c]; break;
          default: for (std::size_t c = 0; c < count; ++c) result[c] = first[c] / second[c]; break;
        }
        pointers[--top - 1] = result;
      }
      return pointers[0];
    }
    Op shape = Op::negate;  // constant: one leaf; add .. divide: a op b; else the program
    bool ofAbsolute = false;  // abs(a op b)
    Leaf a, b;
    std::vector<Instruction> program;  // its states at their positions in the row
  };

  Side left, right;
  Comparison comparison;
};

}  // namespace stl
