#include "solver/solver_contract.h"

#include <cvodes/cvodes.h>

#include <cstdlib>

std::string solver::solverFlagName(int flag) {
  if (flag == eventFailureFlag) {
    return "EVENT_FAILURE (an event's delay is negative or not a number, or events keep executing at one time)";
  }
  if (flag == workLimitFlag) {
    return "WORK_LIMIT (more than " + std::to_string(maxEvaluationsPerOutput) + " model evaluations in one step)";
  }
  // The library hands out a copy of its name for the flag, to be freed.
  char* name = CVodeGetReturnFlagName(flag);
  if (name == nullptr) return "an unknown solver failure";
  std::string copy(name);
  std::free(name);
  return copy;
}
