// The solver that every integration of the compiled-in model uses: its
// resources, and its set-up with the fixed method, tolerances and limits.
// A refused set-up call throws SetupError.
#pragma once

#include <cvodes/cvodes.h>

#include <memory>
#include <stdexcept>

#include "models/model.h"
#include "solver/solver_contract.h"
#include "solver/sundials_handles.h"

namespace solver {

class GroupedJacobian;

constexpr sunrealtype startTime = 0.0;

// How the Newton matrix I - gamma J is formed, copied, factored and solved
// with: by the matrix of solver/newton_matrix.h and the solver of
// solver/newton_lu.h, which give the library's dense results to the last
// bit in fewer operations, or by the library's own dense matrix and solver
// (the straightforward form, kept to compare with).
enum class LinearAlgebra { fewerOperations, library };

// Everything one integration creates. Members are destroyed in reverse
// order: the vector, the solver memory, the linear solver, the matrix, the
// state copy, and the context last.
struct Solver {
  Context context;
  std::unique_ptr<double[]> stateCopy;
  Matrix matrix;
  LinearSolver linearSolver;
  SolverMemory memory;
  Vector vector;
};

// Creates and configures s for an integration of rhs from start (the
// model's stateCount values, copied) at startTime with the model's
// tolerances, with userData as rhs's user data (uncopied; the model's own
// right-hand side takes the parameter array). On a refused call, what was
// created stays in s for its destructor and SetupError carries the call's
// message.
//
// With `jacobian`, the Jacobian is that object's difference quotients in
// groups of columns (solver/grouped_jacobian.h), which give the library's
// numbers with fewer right-hand sides; userData must then be the
// WatchedModel whose `jacobian` it is.
void setUpSolver(Solver& s, const models::Model& model, const double* start, void* userData, CVRhsFn rhs,
                 LibraryReports reports = LibraryReports::toStandardError,
                 LinearAlgebra algebra = LinearAlgebra::fewerOperations, GroupedJacobian* jacobian = nullptr);

// setUpSolver's first half, for a caller that attaches a linear solver of
// its own: everything but the matrix and the linear solver. With
// prepareVector, the state vector passes through it before the integrator
// makes its work vectors as copies of it (their operations with them).
void setUpIntegrator(Solver& s, const models::Model& model, const double* start, void* userData, CVRhsFn rhs,
                     LibraryReports reports, void (*prepareVector)(N_Vector) = nullptr);

}  // namespace solver
