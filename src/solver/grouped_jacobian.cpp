/*
 * Forms a dense difference-quotient Jacobian by perturbing several independent columns in one
 * right-hand side call. An evaluation first checks its inputs and computes every increment, then
 * goes group by group; where a check or a call fails, it starts again one column at a time. Both
 * routes take their increments from the same two functions, which read the step size and error
 * weights of the attached solver memory, so attach must come before the first evaluation.
 */
#include "solver/grouped_jacobian.h"

#include <nvector/nvector_serial.h>
#include <sundials/sundials_math.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <cmath>
#include <cstddef>

#include "solver/watched_model.h"

namespace solver {
namespace {

// The library's constants of its dense difference quotients.
constexpr sunrealtype minimumIncrementFactor = 1000.0;
constexpr sunrealtype unitRoundoff = SUN_UNIT_ROUNDOFF;

bool allFinite(const sunrealtype* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

}  // namespace

GroupedJacobian::GroupedJacobian(const JacobianPattern& pattern, int n)
    : stateCount(n),
      structure(pattern),
      groups(independentColumnGroups(pattern, n)),
      increment(static_cast<std::size_t>(n)),
      saved(static_cast<std::size_t>(n)) {}

bool GroupedJacobian::attach(void* cvodeMemory, SUNContext context) {
  memory = cvodeMemory;
  errorWeights.reset(N_VNew_Serial(stateCount, context));
  return errorWeights != nullptr;
}

// cvLsDenseDQJac's smallest increment, from the step being attempted and the
// norm of f(y) in the error weights it uses; false when the solver memory
// does not give them.
bool GroupedJacobian::minimumIncrement(N_Vector fy, sunrealtype& minInc) {
  sunrealtype h = 0.0;
  if (CVodeGetCurrentStep(memory, &h) != CV_SUCCESS || CVodeGetErrWeights(memory, errorWeights.get()) != CV_SUCCESS) {
    return false;
  }
  const sunrealtype fnorm = N_VWrmsNorm(fy, errorWeights.get());
  const auto columns = static_cast<sunindextype>(stateCount);
  // The factors keep this order because another order could round differently. In double
  // precision, h = 0.01, 10 columns and fnorm = 2 give 1000 * 0.01 * 2.2e-16 * 10 * 2, about
  // 4.4e-14.
  minInc = (fnorm != 0.0) ? (minimumIncrementFactor * SUNRabs(h) * unitRoundoff * columns * fnorm) : 1.0;
  return true;
}

// Its increment of state j, operation by operation.
sunrealtype GroupedJacobian::columnIncrement(sunrealtype stateValue, sunrealtype minInc, int j) const {
  const sunrealtype srur = SUNRsqrt(unitRoundoff);
  // The first term scales with the state: a value of 4 gives about 6e-8. For a state at or near
  // zero the second term takes over and keeps the increment above zero.
  return SUNMAX(srur * SUNRabs(stateValue), minInc / N_VGetArrayPointer(errorWeights.get())[j]);
}

// The increments of all columns; false when one is not a positive finite
// number with a finite inverse.
bool GroupedJacobian::increments(N_Vector y, N_Vector fy) {
  sunrealtype minInc = 0.0;
  if (!minimumIncrement(fy, minInc)) return false;
  const sunrealtype* const state = N_VGetArrayPointer(y);
  for (int j = 0; j < stateCount; ++j) {
    const sunrealtype inc = columnIncrement(state[j], minInc, j);
    // Written as !(inc > 0.0) so that a NaN is refused as well.
    if (!(inc > 0.0) || !std::isfinite(inc) || !std::isfinite(1.0 / inc)) return false;
    increment[static_cast<std::size_t>(j)] = inc;
  }
  return true;
}

int GroupedJacobian::evaluate(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix jacobian, WatchedModel& watched,
                              N_Vector work) {
  sunrealtype* const state = N_VGetArrayPointer(y);
  const sunrealtype* const slope = N_VGetArrayPointer(fy);
  const sunrealtype* const perturbed = N_VGetArrayPointer(work);
  if (!allFinite(state, stateCount) || !allFinite(slope, stateCount) || !increments(y, fy)) {
    return columnByColumn(t, y, fy, jacobian, watched, work);
  }
  auto* const params = const_cast<double*>(watched.params);
  for (const std::vector<int>& group : groups) {
    for (int j : group) {
      // The old value is stored because subtracting the increment again need not give back the
      // same bits.
      saved[static_cast<std::size_t>(j)] = state[j];
      state[j] += increment[static_cast<std::size_t>(j)];
    }
    // The model is called directly, not through watchedRhs, so the watch does not count this call;
    // the loop at the end counts for it.
    const int result = watched.model->rhs(watched.timeOffset + t, y, work, params);
    ++evaluations;
    // Restored before the result is tested, since the column-by-column route must start from the
    // unperturbed state.
    for (int j : group) state[j] = saved[static_cast<std::size_t>(j)];
    // Columns already written do no harm here: the other route overwrites each column in full.
    if (result != 0) return columnByColumn(t, y, fy, jacobian, watched, work);
    for (int j : group) {
      const sunrealtype incInv = 1.0 / increment[static_cast<std::size_t>(j)];
      sunrealtype* const column = SUNDenseMatrix_Column(jacobian, j);
      // No two columns of a group share a row, so the change in row i comes from column j alone.
      // Rows outside the pattern are not written and keep the zeros of the cleared matrix.
      for (int i : structure.rowsOfColumn[static_cast<std::size_t>(j)]) column[i] = incInv * (perturbed[i] - slope[i]);
    }
  }
  // The evaluations the library makes, one per column, under the watch.
  for (int j = 0; j < stateCount; ++j) {
    // With 5 columns in 2 groups, the model ran twice but the watch is told of 5 evaluations. A
    // refusal becomes -1, which CVODE takes as an unrecoverable failure.
    if (!countEvaluation(watched)) return -1;
  }
  return 0;
}

// cvLsDenseDQJac itself: one column at a time, each evaluation watched.
int GroupedJacobian::columnByColumn(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix jacobian,
                                    WatchedModel& watched, N_Vector work) {
  sunrealtype minInc = 0.0;
  if (!minimumIncrement(fy, minInc)) return -1;
  const Vector column(N_VCloneEmpty(work));
  if (!column) return -1;
  sunrealtype* const state = N_VGetArrayPointer(y);
  int result = 0;
  for (int j = 0; j < stateCount; ++j) {
    // The empty clone has no storage of its own; pointed at the matrix column, it lets
    // N_VLinearSum write the quotients straight into the matrix.
    N_VSetArrayPointer(SUNDenseMatrix_Column(jacobian, j), column.get());
    const sunrealtype stateValue = state[j];
    const sunrealtype inc = columnIncrement(stateValue, minInc, j);
    state[j] += inc;
    result = watchedRhs(t, y, work, &watched);
    ++evaluations;
    if (result != 0) break;
    state[j] = stateValue;
    const sunrealtype incInv = 1.0 / inc;
    N_VLinearSum(incInv, work, -incInv, fy, column.get());
  }
  // Lets go of the matrix's storage before the borrowed vector is destroyed.
  N_VSetArrayPointer(nullptr, column.get());
  return result;
}

int groupedJacobian(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix jacobian, void* userData, N_Vector work,
                    N_Vector, N_Vector) {
  auto* const watched = static_cast<WatchedModel*>(userData);
  return watched->jacobian->evaluate(t, y, fy, jacobian, *watched, work);
}

}  // namespace solver
