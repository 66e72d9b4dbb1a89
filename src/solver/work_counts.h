// The solver's own counts of its work, summed over the solves of a run.
#pragma once

namespace solver {

struct WorkCounts {
  long steps = 0;            // internal steps
  long rhsEvaluations = 0;   // of the right-hand side by the integrator
  long jacobianRhsEvaluations = 0;  // of the right-hand side for difference-quotient Jacobians
  long jacobians = 0;
  long factorisations = 0;   // of the Newton matrix (LU)
  long newtonIterations = 0;
};

// Adds the counts the solver memory holds (since its set-up or last
// reinitialisation) to `sum`.
void addWork(void* cvodeMemory, WorkCounts& sum);

}  // namespace solver
