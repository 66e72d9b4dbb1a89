/*
 * Reads the integrator's counters one at a time and adds them to the caller's running sum.
 */
#include "solver/work_counts.h"

#include <cvodes/cvodes.h>

namespace solver {

void addWork(void* cvodeMemory, WorkCounts& sum) {
  // Shared by the calls below and added only after a success, so a failed call cannot add the
  // previous counter's value again.
  long value = 0;
  if (CVodeGetNumSteps(cvodeMemory, &value) == CV_SUCCESS) sum.steps += value;
  if (CVodeGetNumRhsEvals(cvodeMemory, &value) == CV_SUCCESS) sum.rhsEvaluations += value;
  if (CVodeGetNumLinRhsEvals(cvodeMemory, &value) == CV_SUCCESS) sum.jacobianRhsEvaluations += value;
  if (CVodeGetNumJacEvals(cvodeMemory, &value) == CV_SUCCESS) sum.jacobians += value;
  if (CVodeGetNumLinSolvSetups(cvodeMemory, &value) == CV_SUCCESS) sum.factorisations += value;
  if (CVodeGetNumNonlinSolvIters(cvodeMemory, &value) == CV_SUCCESS) sum.newtonIterations += value;
}

}  // namespace solver
