// Which entries of a model's Jacobian can be nonzero, and the columns that
// share no row, which a difference-quotient Jacobian may perturb together.
#pragma once

#include <vector>

#include "models/model.h"

namespace solver {

// rowsOfColumn[j]: the rows (0-based, increasing) whose derivative reads
// state j; every other entry of column j is an exact zero.
struct JacobianPattern {
  std::vector<std::vector<int>> rowsOfColumn;
};

// The pattern found by NaN propagation at `state`: a derivative reads state
// j exactly when it turns NaN with state j set to NaN. That holds for a
// right-hand side of arithmetic operations and functions that give NaN for
// a NaN argument, without branches or comparisons on the state (the shipped
// models are written so); the caller decides that the model is of that kind.
// A derivative that is not finite at `state` itself is taken to read every
// state. Throws std::runtime_error when the right-hand side fails at `state`.
JacobianPattern probeJacobianPattern(const models::Model& model, const double* params, const double* state);

// The columns in groups of which no two share a row, each column in the
// first group it fits (in column order), each group's columns increasing.
std::vector<std::vector<int>> independentColumnGroups(const JacobianPattern& pattern, int rowCount);

}  // namespace solver
