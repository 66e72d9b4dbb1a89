// The solver's difference-quotient Jacobian in fewer right-hand sides, with
// the library's dense difference quotients to the last bit: the columns of a
// group that share no row (solver/jacobian_pattern.h) are perturbed in one
// evaluation, each by exactly the increment the library gives it, and each
// entry is formed by the same operations, (f_i(y + inc_j e_j) - f_i(y)) / inc_j
// as inc_j^-1 (f_i - f_i). Rows outside a column's pattern do not read its
// state, so the library's quotient there is an exact +0, as the cleared
// matrix holds it.
//
// The increments come from the library's own step size and error weights:
// CVodeGetCurrentStep reports the step being attempted (the integrator sets
// it at each step and with every change of the step size), and
// CVodeGetErrWeights copies the weights the step uses. Where
// the grouped form cannot promise the library's numbers (a value that is not
// finite in the state or its derivative, an increment that is not a positive
// finite number, or a right-hand side that fails), the columns are formed
// one at a time exactly as the library forms them. The work watch sees the
// evaluations the library would make, one per column, with its stop checks
// at the same counts.
#pragma once

#include <cvodes/cvodes.h>

#include <vector>

#include "solver/jacobian_pattern.h"
#include "solver/sundials_handles.h"

namespace solver {

struct WatchedModel;

class GroupedJacobian {
 public:
  // For a model with n states whose Jacobian entries outside `pattern` are
  // exact zeros.
  GroupedJacobian(const JacobianPattern& pattern, int n);

  // Reads the step size and error weights of this solver memory from now on;
  // false when the weights' vector cannot be made.
  bool attach(void* cvodeMemory, SUNContext context);

  // The columns evaluated together, and the right-hand sides evaluated so far.
  std::size_t groupCount() const { return groups.size(); }
  long rhsEvaluations() const { return evaluations; }

  // Writes the Jacobian of the watched model at (t, y) into the cleared
  // dense `jacobian`, fy being the derivative at y; `work` is a vector of
  // the state's length. Returns 0, or the failing right-hand side's result,
  // or -1 when the watch ended the solve.
  int evaluate(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix jacobian, WatchedModel& watched, N_Vector work);

 private:
  bool minimumIncrement(N_Vector fy, sunrealtype& minInc);
  sunrealtype columnIncrement(sunrealtype stateValue, sunrealtype minInc, int j) const;
  bool increments(N_Vector y, N_Vector fy);
  int columnByColumn(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix jacobian, WatchedModel& watched,
                     N_Vector work);

  int stateCount;
  JacobianPattern structure;
  std::vector<std::vector<int>> groups;
  void* memory = nullptr;
  Vector errorWeights;
  std::vector<sunrealtype> increment;
  std::vector<sunrealtype> saved;  // the perturbed states' values
  long evaluations = 0;
};

// The Jacobian function (CVLsJacFn) over a GroupedJacobian: the user data
// is the WatchedModel whose `jacobian` points to it.
int groupedJacobian(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix jacobian, void* userData, N_Vector work,
                    N_Vector, N_Vector);

}  // namespace solver
