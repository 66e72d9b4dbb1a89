#include "core/stepper_choice.h"

#include <memory>

#include "solver/continuous_sim.h"
#include "solver/fresh_step.h"

namespace core {

Stepper makeStepper(const RunSettings& settings, const double* params, FailureLog& log,
                    const solver::StopCheck* stop) {
  const models::Model& model = *settings.model;
  const double dt = settings.dt;
  const solver::LibraryReports reports = settings.libraryReports;
  if (settings.integration == Integration::continuous) {
    // One solver through the whole run, set up from the state the first step
    // starts from (x0); every later step continues it, so `from` is its own
    // last state. The run loop checks for a stop before every step.
    auto continuous = std::make_shared<std::unique_ptr<solver::ContinuousStepper>>();
    return [continuous, &model, params, dt, reports, &log](const double* from, double* stepRecord) {
      if (!*continuous) *continuous = std::make_unique<solver::ContinuousStepper>(model, from, params, dt, reports);
      const int flag = (**continuous)(stepRecord);
      if (flag < 0 && log.firstFlag == 0) log.firstFlag = flag;
      return flag >= 0;
    };
  }
  // One solver memory through the run, reinitialised at each step's start.
  auto fresh = std::make_shared<solver::FreshStepper>(model, params, dt, stop, reports);
  return [fresh, &log](const double* from, double* stepRecord) {
    solver::SolveFailure failure;
    const bool solved = (*fresh)(from, stepRecord, &failure);
    if (!solved && log.firstFlag == 0) log.firstFlag = failure.flag;
    return solved;
  };
}

}  // namespace core
