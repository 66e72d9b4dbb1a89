#include "core/stepper_choice.h"

#include <memory>

#include "solver/continuous_sim.h"
#include "solver/fast_sim.h"
#include "solver/fresh_step.h"
#include "solver/jacobian_pattern.h"

namespace core {
namespace {

// The pattern, or none where there is no right-hand side (the set-up then
// refuses it) or it fails at the start (the solver then forms every column
// on its own).
std::unique_ptr<solver::JacobianPattern> probedPattern(const models::Model& model, const double* params,
                                                       const double* start) {
  if (model.rhs == nullptr) return nullptr;
  try {
    return std::make_unique<solver::JacobianPattern>(solver::probeJacobianPattern(model, params, start));
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

}  // namespace

Stepper makeStepper(const RunSettings& settings, const double* params, FailureLog& log,
                    const solver::StopCheck* stop) {
  const models::Model& model = *settings.model;
  const double dt = settings.dt;
  const solver::LibraryReports reports = settings.libraryReports;
  // A model of observables only has nothing to integrate.
  if (model.stateCount == 0) return [](const double*, double*) { return true; };
  if (settings.integration == Integration::fast) {
    // As the continuous mode, set up at the first step; the stop check also
    // ends long solves.
    auto fast = std::make_shared<std::unique_ptr<solver::FastStepper>>();
    return [fast, &model, params, dt, stop, reports, &log](const double* from, double* stepRecord) {
      if (!*fast) *fast = std::make_unique<solver::FastStepper>(model, from, params, dt, stop, reports);
      const int flag = (**fast)(stepRecord);
      if (flag < 0 && log.firstFlag == 0) log.firstFlag = flag;
      return flag >= 0;
    };
  }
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
  // One solver memory through the run, reinitialised at each step's start,
  // set up at the first step: for a straight-line model, with the pattern of
  // its Jacobian probed at that step's start, so that the difference
  // quotients of independent columns are formed together.
  struct FreshRun {
    std::unique_ptr<solver::JacobianPattern> pattern;
    std::unique_ptr<solver::FreshStepper> stepper;
  };
  auto fresh = std::make_shared<FreshRun>();
  return [fresh, &model, params, dt, stop, reports, &log](const double* from, double* stepRecord) {
    if (!fresh->stepper) {
      if (model.straightLineRhs) fresh->pattern = probedPattern(model, params, from);
      fresh->stepper = std::make_unique<solver::FreshStepper>(
          model, params, dt, stop, reports, solver::LinearAlgebra::fewerOperations, fresh->pattern.get());
    }
    solver::SolveFailure failure;
    const bool solved = (*fresh->stepper)(from, stepRecord, &failure);
    if (!solved && log.firstFlag == 0) log.firstFlag = failure.flag;
    return solved;
  };
}

}  // namespace core
