/*
 * Finds which states each derivative reads and computes the matching Jacobian entries by forward
 * differentiation. tracedPattern() gives the pattern; the constructor adds the diagonal, lays the
 * entries out by column and groups the columns; evaluate() then fills an array in that layout with
 * one run of the model per group. evaluateDense() scatters such an array into a matrix, while
 * newtonEntries() keeps its Jacobian for use with another gamma. Evaluations share the object's
 * buffers, so calls on one object must not overlap.
 */
#include "solver/exact_jacobian.h"

#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <stdexcept>

#include "models/model_arrays.h"
#include "models/traced.h"

namespace solver {

JacobianPattern tracedPattern(const models::Model& model, const double* params, const double* state) {
  const auto n = static_cast<std::size_t>(model.stateCount);
  models::TraceSets sets;
  std::vector<models::Traced> x(n), dx(n);
  for (std::size_t j = 0; j < n; ++j) x[j] = models::Traced(state[j], &sets, sets.add({static_cast<int>(j)}));
  if (model.derivatives.traced(0.0, {x.data()}, {params}, {dx.data()}) != 0) {
    throw std::runtime_error("tracedPattern: the right-hand side of " + model.name + " fails at the state");
  }
  JacobianPattern pattern;
  pattern.rowsOfColumn.resize(n);
  // Rows in increasing order, as each column is filled row by row.
  for (std::size_t i = 0; i < n; ++i) {
    if (dx[i].set < 0) continue;
    // Turns states per row into rows per column: if dx[2] has the set {0, 3}, row 2 is added to
    // columns 0 and 3.
    for (int j : sets[dx[i].set]) pattern.rowsOfColumn[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
  }
  return pattern;
}

ExactJacobian::ExactJacobian(const models::Model& m, const double* p, const JacobianPattern& pattern)
    : model(&m), params(p) {
  const auto n = static_cast<std::size_t>(m.stateCount);
  JacobianPattern withDiagonal = pattern;
  withDiagonal.rowsOfColumn.resize(n);
  starts.push_back(0);
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<int>& rows = withDiagonal.rowsOfColumn[j];
    auto diagonal = std::lower_bound(rows.begin(), rows.end(), static_cast<int>(j));
    if (diagonal == rows.end() || *diagonal != static_cast<int>(j)) diagonal = rows.insert(diagonal, static_cast<int>(j));
    // rowIndex does not hold this column yet, so its size is where the column starts: with 2
    // entries before it and rows {0, 2} in column 1, the diagonal is inserted at position 1 and
    // recorded as entry 3.
    diagonalAt.push_back(static_cast<sunindextype>(rowIndex.size()) + static_cast<sunindextype>(diagonal - rows.begin()));
    for (int i : rows) rowIndex.push_back(i);
    starts.push_back(static_cast<sunindextype>(rowIndex.size()));
  }
  // Grouped with the diagonal, so that an added diagonal entry reads as the
  // exact zero it is.
  groups = independentColumnGroups(withDiagonal, m.stateCount);
  seeded.resize(n);
  slopes.resize(n);
  lastJacobian.resize(rowIndex.size());
}

int ExactJacobian::evaluate(sunrealtype t, const double* y, double* entries) {
  const std::size_t n = seeded.size();
  // Clears the slopes too, since a call that failed midway leaves its group seeded.
  for (std::size_t j = 0; j < n; ++j) seeded[j] = models::Dual(y[j], 0.0);
  for (const std::vector<int>& group : groups) {
    for (int j : group) seeded[static_cast<std::size_t>(j)].slope = 1.0;
    const int result = model->derivatives.dual(t, {seeded.data()}, {params}, {slopes.data()});
    if (result != 0) return result;
    for (int j : group) {
      seeded[static_cast<std::size_t>(j)].slope = 0.0;
      for (sunindextype k = starts[static_cast<std::size_t>(j)]; k < starts[static_cast<std::size_t>(j) + 1]; ++k) {
        // No two columns of a group share a row, so this slope comes from column j alone.
        entries[k] = slopes[static_cast<std::size_t>(rowIndex[static_cast<std::size_t>(k)])].slope;
      }
    }
  }
  return 0;
}

int ExactJacobian::evaluateDense(sunrealtype t, const double* y, SUNMatrix dense) {
  denseEntries.resize(rowIndex.size());
  const int result = evaluate(t, y, denseEntries.data());
  if (result != 0) return result;
  for (std::size_t j = 0; j + 1 < starts.size(); ++j) {
    sunrealtype* const column = SM_COLUMN_D(dense, static_cast<sunindextype>(j));
    for (sunindextype k = starts[j]; k < starts[j + 1]; ++k) column[rowIndex[static_cast<std::size_t>(k)]] = denseEntries[static_cast<std::size_t>(k)];
  }
  return 0;
}

int ExactJacobian::newtonEntries(sunrealtype t, const double* y, bool renew, sunrealtype gamma, double* entries) {
  if (renew) {
    // Withdrawn first, because a failed evaluation may leave lastJacobian partly overwritten and
    // unfit for reuse.
    held = false;
    const int result = evaluate(t, y, lastJacobian.data());
    if (result != 0) return result;
    held = true;
  }
  // The library's order: each entry scaled by -gamma, then 1 added on the
  // diagonal.
  const sunrealtype scale = -gamma;
  // lastJacobian itself stays unscaled, so it can serve a later gamma. With gamma 0.1, an
  // off-diagonal 3 becomes -0.3, and a diagonal -2 becomes 0.2 and then 1.2.
  for (std::size_t k = 0; k < lastJacobian.size(); ++k) entries[k] = scale * lastJacobian[k];
  for (sunindextype k : diagonalAt) entries[k] = 1.0 + entries[k];
  return 0;
}

}  // namespace solver
