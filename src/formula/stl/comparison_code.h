// A comparison laid out for the checker's loops over samples: each side a
// state, a constant, one operation on two of them (as most sides are), or
// else its postfix program; the same operations as sideValue() in
// predicate_value.h, so the same bits.
//
// States are read at positions of a row the caller chooses: the full state
// vector, or a row holding only the states the formula reads, in the order
// of `rowOf` (each state's position in that row).
#pragma once

#include <algorithm>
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

  // key() on `count` rows of `rowLength` values each, into keys[0 .. count);
  // `sides` holds 2*count doubles. True when a key is unknown.
  bool keys(const double* rows, std::size_t rowLength, std::size_t count, double* stack, double* sides,
            Key* out) const {
    double* leftValues = sides;
    double* rightValues = sides + count;
    left.values(rows, rowLength, count, stack, leftValues);
    right.values(rows, rowLength, count, stack, rightValues);
    bool unknown = false;
    for (std::size_t c = 0; c < count; ++c) {
      out[c] = sidesKey(leftValues[c], rightValues[c], comparison);
      unknown = unknown || out[c] == kUnknown;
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
      if (program.size() == 1 && isLeaf(program[0])) {
        shape = Op::constant;
        a = leafOf(program[0]);
      } else if (program.size() == 3 && isLeaf(program[0]) && isLeaf(program[1]) &&
                 (program[2].op == Op::add || program[2].op == Op::subtract || program[2].op == Op::multiply ||
                  program[2].op == Op::divide)) {
        shape = program[2].op;
        a = leafOf(program[0]);
        b = leafOf(program[1]);
      }
    }
    double value(const double* row, double* stack) const {
      switch (shape) {
        case Op::constant: return a.value(row);
        case Op::add: return a.value(row) + b.value(row);
        case Op::subtract: return a.value(row) - b.value(row);
        case Op::multiply: return a.value(row) * b.value(row);
        case Op::divide: return a.value(row) / b.value(row);
        default: return expressionValue(program, row, stack);
      }
    }
    // value() on each row, the shape looked at once.
    void values(const double* rows, std::size_t rowLength, std::size_t count, double* stack, double* out) const {
      if (shape == Op::constant && a.index >= 0) {
        for (std::size_t c = 0; c < count; ++c) out[c] = rows[c * rowLength + static_cast<std::size_t>(a.index)];
      } else if (shape == Op::constant) {
        std::fill(out, out + count, a.constant);
      } else {
        for (std::size_t c = 0; c < count; ++c) out[c] = value(rows + c * rowLength, stack);
      }
    }
    Op shape = Op::negate;  // constant: one leaf; add .. divide: a op b; else the program
    Leaf a, b;
    std::vector<Instruction> program;  // its states at their positions in the row
  };

  Side left, right;
  Comparison comparison;
};

}  // namespace stl
