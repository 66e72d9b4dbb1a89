/*
 * Overlays a call's tolerances on a copy of the model; zero, negative or NaN leaves its own.
 */
#include "core/solver_tolerances.h"

namespace core {

models::Model withTolerances(const models::Model& model, double relative, double absolute) {
  models::Model tuned = model;
  if (relative > 0) tuned.solver.relativeTolerance = relative;
  if (absolute > 0) tuned.solver.absoluteTolerance = absolute;
  return tuned;
}

}  // namespace core
