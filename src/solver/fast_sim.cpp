#include "solver/fast_sim.h"

#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_dense.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "solver/error_weights.h"
#include "solver/fast_vector.h"
#include "solver/newton_matrix.h"

namespace solver {
namespace {

// KLU where at most this share of the entries can be nonzero, from this
// many states on (measured: KLU makes runs of the 32-state model 1.3x and of
// the 105-state one 1.8x faster than the dense solver).
constexpr int sparseFromStates = 16;
constexpr double sparseUpToDensity = 0.25;
constexpr long jacobianRenewalSteps = 10;

void check(int result, const char* message) {
  if (result != 0) throw SetupError(message);
}

// A Jacobian counts as one evaluation of the model on the work watch.
int denseExactJacobian(sunrealtype t, N_Vector y, N_Vector, SUNMatrix jacobian, void* userData, N_Vector, N_Vector,
                       N_Vector) {
  auto* watched = static_cast<WatchedModel*>(userData);
  if (!countEvaluation(*watched)) return -1;
  return watched->exact->evaluateDense(t, NV_DATA_S(y), jacobian);
}

// The sparse Newton matrix I - gamma J, formed in place from the exact
// Jacobian the object keeps (the library would keep a copy of the matrix,
// clear and copy it, and search each column for its diagonal). The matrix
// holds the pattern from the set-up on. A renewed Jacobian counts as one
// evaluation of the model on the work watch.
int sparseNewtonMatrix(sunrealtype t, N_Vector y, N_Vector, SUNMatrix newton, sunbooleantype mayReuse,
                       sunbooleantype* renewed, sunrealtype gamma, void* userData, N_Vector, N_Vector, N_Vector) {
  auto* watched = static_cast<WatchedModel*>(userData);
  ExactJacobian& exact = *watched->exact;
  const bool renew = !mayReuse || !exact.holdsJacobian();
  *renewed = renew ? SUNTRUE : SUNFALSE;
  if (renew && !countEvaluation(*watched)) return -1;
  return exact.newtonEntries(t, NV_DATA_S(y), renew, gamma, SM_DATA_S(newton));
}

// The error weights of the model's tolerances in one pass, instead of the
// library's four over the state at every step (measured: 2 % fewer
// instructions per run of model32), with the same bits.
int modelToleranceWeights(N_Vector y, N_Vector weights, void* userData) {
  const models::SolverSettings& tolerances = static_cast<WatchedModel*>(userData)->model->solver;
  scalarToleranceWeights(y, weights, tolerances.relativeTolerance, tolerances.absoluteTolerance);
  return 0;
}

// KLU as these Newton matrices I - gamma J gain from it (measured: 5 % fewer
// instructions per run of model32, 10 % of model105, against the
// library's settings): the minimum-degree ordering of A + A' rather than
// the column ordering, and neither the permutation to block triangular form
// nor the scaling of rows and its check of the matrix (our pattern is sorted
// and free of repeats by construction). Pivots are still chosen by partial
// pivoting on the first factorisation, and the library factorises afresh
// when the condition estimate of the factors grows too large.
void tuneKlu(sun_klu_common& common) {
  common.ordering = 0;
  common.btf = 0;
  common.scale = -1;
}

}  // namespace

bool sparseAlgebraPays(const JacobianPattern& pattern, int n) {
  if (n < sparseFromStates) return false;
  std::size_t entries = 0;
  for (const std::vector<int>& rows : pattern.rowsOfColumn) entries += rows.size() + 1;
  return static_cast<double>(entries) <= sparseUpToDensity * static_cast<double>(n) * static_cast<double>(n);
}

FastStepper::FastStepper(const models::Model& model, const double* start, const double* params, double dt,
                         const StopCheck* stop, LibraryReports reports)
    : watched{&model, params, stop}, stepLength(dt), state(start, start + model.stateCount) {
  const int n = model.stateCount;
  if (model.rhs != nullptr && model.derivatives.exact()) {
    try {
      const JacobianPattern pattern = tracedPattern(model, params, start);
      sparse = sparseAlgebraPays(pattern, n);
      jacobian = std::make_unique<ExactJacobian>(model, params, pattern);
      watched.exact = jacobian.get();
    } catch (const std::runtime_error&) {
      // odefun fails at the start: the solver reports it at its first step.
    }
  }
  setUpIntegrator(solver, model, start, &watched, model.rhs == nullptr ? nullptr : watchedRhs, reports,
                  useFastVectorOperations);
  if (sparse) {
    const auto entries = static_cast<sunindextype>(jacobian->rows().size());
    solver.matrix.reset(SUNSparseMatrix(n, n, entries, CSC_MAT, solver.context.get()));
    if (solver.matrix) {
      std::copy(jacobian->columnStarts().begin(), jacobian->columnStarts().end(), SM_INDEXPTRS_S(solver.matrix.get()));
      std::copy(jacobian->rows().begin(), jacobian->rows().end(), SM_INDEXVALS_S(solver.matrix.get()));
    }
    solver.linearSolver.reset(SUNLinSol_KLU(solver.vector.get(), solver.matrix.get(), solver.context.get()));
    if (solver.linearSolver) tuneKlu(*SUNLinSol_KLUGetCommon(solver.linearSolver.get()));
  } else {
    solver.matrix.reset(newtonMatrix(n, solver.context.get()));
    solver.linearSolver.reset(SUNLinSol_Dense(solver.vector.get(), solver.matrix.get(), solver.context.get()));
  }
  check(CVodeSetLinearSolver(solver.memory.get(), solver.linearSolver.get(), solver.matrix.get()),
        "ERROR: Failed to attach linear solver module");
  if (sparse) {
    check(CVodeSetLinSysFn(solver.memory.get(), sparseNewtonMatrix), "ERROR: Failed to attach the Jacobian function");
  } else if (jacobian) {
    check(CVodeSetJacFn(solver.memory.get(), denseExactJacobian), "ERROR: Failed to attach the Jacobian function");
  }
  if (jacobian) {
    // An exact Jacobian costs a few evaluations: renewing it more often
    // than the library's default of 51 steps saves Newton work (measured:
    // 4 % fewer instructions per run on model32, 7 % on model105; more
    // frequent renewals or other setup frequencies gained nothing).
    CVodeSetJacEvalFrequency(solver.memory.get(), jacobianRenewalSteps);
  }
  // Where the absolute tolerance is 0 the library checks each weight; it
  // keeps its own there.
  if (model.solver.absoluteTolerance > 0) {
    check(CVodeWFtolerances(solver.memory.get(), modelToleranceWeights), "ERROR: Failed to set tolerances");
  }
  if (!model.events.empty()) {
    events = std::make_unique<EventRun>(model);
    events->attach(solver);
  }
}

int FastStepper::operator()(double* stepRecord) {
  const auto states = static_cast<std::ptrdiff_t>(state.size());
  std::copy(state.begin(), state.end(), stepRecord);
  ++stepsDone;
  // k dt rather than a running sum, so output times do not drift.
  const double end = stepsDone * stepLength;
  const int result = events ? events->advance(solver, watched, (stepsDone - 1) * stepLength, end, end, stepRecord + states)
                            : solveToOutput(solver, watched, end, stepRecord + states);
  std::copy(stepRecord + states, stepRecord + 2 * states, state.begin());
  return result;
}

WorkCounts FastStepper::work() const {
  WorkCounts counts;
  addWork(solver.memory.get(), counts);
  return counts;
}

}  // namespace solver
