#include "solver/solver_setup.h"

#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>

#include "solver/grouped_jacobian.h"
#include "solver/newton_lu.h"
#include "solver/newton_matrix.h"

namespace solver {
namespace {

constexpr sunrealtype largestStep = 1e14;
constexpr sunrealtype smallestStep = 1e-14;
constexpr int maxConvergenceFailures = 1000000;
constexpr long maxStepsPerOutput = 1000000000L;
constexpr int maxErrorTestFailures = 15;

void check(int result, const char* message) {
  if (result != 0) throw SetupError(message);
}

}  // namespace

// A missing context, vector or solver memory is not tested on its own: the
// call that needs it fails and reports.
void setUpIntegrator(Solver& s, const models::Model& model, const double* start, void* userData, CVRhsFn rhs,
                     LibraryReports reports, void (*prepareVector)(N_Vector)) {
  const int stateCount = model.stateCount;
  const auto states = static_cast<std::size_t>(stateCount);
  s.context = makeContext();
  s.stateCopy.reset(new (std::nothrow) double[states]);
  if (!s.stateCopy) {
    throw SetupError("ERROR: Failed to allocate the solver state (" +
                           std::to_string(stateCount) + " values)");
  }
  std::copy(start, start + states, s.stateCopy.get());
  s.vector.reset(N_VMake_Serial(stateCount, s.stateCopy.get(), s.context.get()));
  if (prepareVector != nullptr && s.vector) prepareVector(s.vector.get());
  // BDF with Newton iteration: CVodeInit attaches the library's Newton solver.
  s.memory.reset(CVodeCreate(CV_BDF, s.context.get()));

  check(CVodeInit(s.memory.get(), rhs, startTime, s.vector.get()),
        "ERROR: Failed to initialise CVode");
  // Without a file the library composes its reports and prints none.
  if (reports == LibraryReports::none) CVodeSetErrFile(s.memory.get(), nullptr);
  check(CVodeSStolerances(s.memory.get(), model.solver.relativeTolerance, model.solver.absoluteTolerance),
        "ERROR: Failed to set tolerances");
  // The limits are best effort: a refused value leaves the library default.
  CVodeSetMaxStep(s.memory.get(), largestStep);
  CVodeSetMinStep(s.memory.get(), smallestStep);
  CVodeSetMaxConvFails(s.memory.get(), maxConvergenceFailures);
  CVodeSetMaxNumSteps(s.memory.get(), maxStepsPerOutput);
  CVodeSetMaxErrTestFails(s.memory.get(), maxErrorTestFailures);
  check(CVodeSetUserData(s.memory.get(), userData),
        "ERROR: Failed passing parameters and initial conditions");
}

void setUpSolver(Solver& s, const models::Model& model, const double* start, void* userData, CVRhsFn rhs,
                 LibraryReports reports, LinearAlgebra algebra, GroupedJacobian* jacobian) {
  setUpIntegrator(s, model, start, userData, rhs, reports);
  const int stateCount = model.stateCount;
  // Dense direct solver; without a Jacobian function the Jacobian is formed
  // by difference quotients of rhs.
  if (algebra == LinearAlgebra::fewerOperations) {
    s.matrix.reset(newtonMatrix(stateCount, s.context.get()));
    if (s.matrix) s.linearSolver.reset(newtonLU(stateCount, s.context.get()));
  } else {
    s.matrix.reset(SUNDenseMatrix(stateCount, stateCount, s.context.get()));
    s.linearSolver.reset(SUNLinSol_Dense(s.vector.get(), s.matrix.get(), s.context.get()));
  }
  check(CVodeSetLinearSolver(s.memory.get(), s.linearSolver.get(), s.matrix.get()),
        "ERROR: Failed to attach linear solver module");
  if (jacobian != nullptr) {
    check(jacobian->attach(s.memory.get(), s.context.get()) ? 0 : -1,
          "ERROR: Failed to allocate the Jacobian's error weights");
    check(CVodeSetJacFn(s.memory.get(), groupedJacobian), "ERROR: Failed to attach the Jacobian function");
  }
}

}  // namespace solver
