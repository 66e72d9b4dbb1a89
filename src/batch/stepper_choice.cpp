#include "batch/stepper_choice.h"

#include "solver/fresh_step.h"

namespace batch {

void checkIntegration(Integration integration) {
  // The continuous driver (one solver through all steps) plugs in here and
  // in makeStepper once it exists.
  if (integration == Integration::continuous) {
    throw Unsupported("integration 'continuous' is not available in this build (use 'fresh')");
  }
}

Stepper makeStepper(const RunSettings& settings, const double* params, FailureLog& log,
                    const solver::StopCheck* stop) {
  checkIntegration(settings.integration);
  const CVRhsFn rhs = settings.rhs;
  const double dt = settings.dt;
  return [params, dt, rhs, &log, stop](const double* from, double* stepRecord) {
    solver::SolveFailure failure;
    const bool solved = solver::freshStep(from, params, dt, stepRecord, &failure, rhs, stop);
    if (!solved && log.firstFlag == 0) log.firstFlag = failure.flag;
    return solved;
  };
}

}  // namespace batch
