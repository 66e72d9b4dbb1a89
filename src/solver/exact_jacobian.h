// The exact Jacobian of a model whose odefun is templated
// (models/templated_odefun.h): its sparsity pattern from one evaluation over
// Traced numbers, its entries by forward differentiation over Dual numbers,
// seeding the columns that share no row together, so that a Jacobian costs
// as many evaluations as there are groups of such columns.
#pragma once

#include <sundials/sundials_matrix.h>
#include <sundials/sundials_types.h>

#include <cstddef>
#include <vector>

#include "models/dual.h"
#include "models/model.h"
#include "solver/jacobian_pattern.h"

namespace solver {

// The states each derivative reads at `state`, from the traced instance of
// the model's odefun (the model must have exact derivatives). Where odefun
// branches on the state, the pattern is that of the branches taken there.
// Throws std::runtime_error when odefun fails at `state`.
JacobianPattern tracedPattern(const models::Model& model, const double* params, const double* state);

class ExactJacobian {
 public:
  // For the model's Dual instance with these parameters (both must outlive
  // the object), over `pattern` with every diagonal entry added, as the
  // solver's matrix I - gamma J needs them.
  ExactJacobian(const models::Model& model, const double* params, const JacobianPattern& pattern);

  // The pattern in compressed-column form: the entries of column j are
  // rows()[k] for k in [columnStarts()[j], columnStarts()[j + 1]), rows
  // increasing.
  const std::vector<sunindextype>& columnStarts() const { return starts; }
  const std::vector<sunindextype>& rows() const { return rowIndex; }
  std::size_t groupCount() const { return groups.size(); }

  // Every entry of the pattern at (t, y), in compressed-column order, into
  // `entries` (rows().size() values). Returns 0, or the first failing
  // result of odefun.
  int evaluate(sunrealtype t, const double* y, double* entries);

  // The same into a dense matrix the solver cleared.
  int evaluateDense(sunrealtype t, const double* y, SUNMatrix dense);

  // The Newton matrix I - gamma J in compressed-column order into
  // `entries`, from a Jacobian evaluated at (t, y) when `renew`, else from
  // the one last evaluated (which must exist: see holdsJacobian). Returns 0,
  // or the first failing result of odefun. The entries have the bits of the
  // solver library's own forming of that matrix.
  int newtonEntries(sunrealtype t, const double* y, bool renew, sunrealtype gamma, double* entries);
  bool holdsJacobian() const { return held; }

 private:
  const models::Model* model;
  const double* params;
  std::vector<sunindextype> starts;
  std::vector<sunindextype> rowIndex;
  std::vector<std::vector<int>> groups;
  std::vector<models::Dual> seeded;  // the state with one group's slopes set
  std::vector<models::Dual> slopes;  // odefun's derivatives along that group
  std::vector<double> denseEntries;  // evaluateDense's entries before scattering
  std::vector<double> lastJacobian;  // newtonEntries' Jacobian, kept for reuse
  std::vector<sunindextype> diagonalAt;  // each column's diagonal entry, in rows()
  bool held = false;
};

}  // namespace solver
