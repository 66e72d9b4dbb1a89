#include <cmath>
#include <cstddef>
#include <string>

#include "core/batch.h"
#include "core/checked_formulas.h"
#include "core/derived_params.h"
#include "core/observed_values.h"
#include "core/prepared_run.h"
#include "core/stepper_choice.h"
#include "core/run_loop.h"

namespace core {
namespace {

std::string describe(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Inf" : "-Inf";
}

// Column s of the trajectory is what step s reads: x0 at time 0 for s = 1,
// the start of simulated step s - 1, at (s - 2) * dt, after that.
std::vector<double> columnTimes(std::size_t columns, double dt) {
  std::vector<double> times(columns, 0.0);
  for (std::size_t s = 3; s <= columns; ++s) times[s - 1] = static_cast<double>(s - 2) * dt;
  return times;
}

SetResult refusedSet(const RunSettings& settings, std::string why) {
  SetResult result;
  result.verdicts.assign(settings.formulas.size(), -1);
  if (settings.robustness) result.robustness.assign(settings.formulas.size(), std::nan(""));
  result.decisionSteps.assign(settings.formulas.size(), 0);
  result.firstNanSteps.assign(settings.formulas.size(), 0);
  result.refused = true;
  result.refusal = std::move(why);
  return result;
}

}  // namespace

std::string firstNonFinite(const char* name, const double* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return std::string(name) + "(" + std::to_string(i + 1) + ") is " + describe(values[i]);
  }
  return "";
}

std::vector<FormulaChecker> preparedFormulas(const RunSettings& settings) {
  if (settings.model == nullptr) throw std::invalid_argument("run settings name no model");
  return checkedCheckers(settings.formulas, settings.dialect, *settings.model, settings.dt);
}

void checkSettings(const RunSettings& settings) { preparedFormulas(settings); }

SetResult runOneSet(const RunSettings& settings, const double* params, const double* x0,
                    const std::atomic<bool>* stop) {
  if (stop == nullptr) return runOneSet(settings, params, x0, solver::StopCheck());
  return runOneSet(settings, params, x0, solver::StopCheck([stop] { return stop->load(std::memory_order_relaxed); }));
}

SetResult runOneSet(const RunSettings& settings, const double* params, const double* x0,
                    const solver::StopCheck& stopRequested) {
  return runPrepared(settings, preparedFormulas(settings), params, x0, stopRequested);
}

SetResult runPrepared(const RunSettings& settings, const std::vector<FormulaChecker>& prepared, const double* params,
                      const double* x0, const solver::StopCheck& stopRequested) {
  const models::Model& model = *settings.model;
  std::vector<FormulaChecker> checkers;
  checkers.reserve(prepared.size());
  for (const FormulaChecker& formula : prepared) {
    checkers.push_back(formula.fresh());
    if (settings.robustness) checkers.back().keepRobustness();
  }
  // A non-finite value makes the solver crawl for a minute before it fails.
  std::string refusal = firstNonFinite("params", params, static_cast<std::size_t>(model.paramCount));
  if (refusal.empty()) refusal = firstNonFinite("x0", x0, static_cast<std::size_t>(model.stateCount));
  if (!refusal.empty()) return refusedSet(settings, std::move(refusal));
  // A model with initial assignments derives parameters from the others at
  // the start of every run; without them the given vector is used as it is.
  std::vector<std::string> warnings;
  std::vector<double> derived;
  if (model.derive != nullptr) {
    derived = derivedParameters(model, params, x0, warnings);
    params = derived.data();
  }

  // Formulas that name observables compute them with the parameters the
  // run uses.
  if (model.observe != nullptr) {
    for (FormulaChecker& checker : checkers) checker.observeWith(model.observe, params);
  }

  const solver::StopCheck* const stopping = stopRequested ? &stopRequested : nullptr;
  FailureLog log;
  const Stepper step = makeStepper(settings, params, log, stopping);

  SetResult result;
  result.warnings = std::move(warnings);
  RunControl control;
  control.stopRequested = stopping;
  // The sound dialect decides every formula on the update that carries the
  // final-step flag; without steps to simulate that is the first one.
  control.flagFirstUpdateWithoutSteps = settings.dialect != Dialect::specified;
  control.untilRobustnessKnown = settings.robustness;
  if (settings.keepTrajectory) control.trajectory = &result.trajectory;
  RunOutcome outcome = runChecks(checkers, x0, model.stateCount, settings.nsteps, step, control);

  result.verdicts = std::move(outcome.verdicts);
  result.decisionSteps = std::move(outcome.decisionSteps);
  result.firstNanSteps = std::move(outcome.firstNanSteps);
  if (settings.robustness) result.robustness = std::move(outcome.robustness);
  result.stepsSimulated = outcome.stepsSimulated;
  result.stepBoundReached = outcome.stepBoundReached;
  result.failedSteps = outcome.failedSteps;
  result.firstFailedStep = outcome.firstFailedStep;
  if (outcome.failedSteps > 0) {
    result.firstFailedTime = static_cast<double>(outcome.firstFailedStep - 1) * settings.dt;
    result.firstFailure = solver::solverFlagName(log.firstFlag);
  }
  if (settings.keepTrajectory) {
    // One column for x0 and one per simulated step, also for a model without states.
    result.times = columnTimes(static_cast<std::size_t>(outcome.stepsSimulated) + 1, settings.dt);
    result.observables = observedValues(model, result.trajectory, result.times, params);
  }
  return result;
}

}  // namespace core
