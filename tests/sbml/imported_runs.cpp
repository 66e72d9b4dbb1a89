/*
 * Integrates a model once in each of three integration modes, always from its default parameters
 * and initial state, and lets the caller's function judge each result that passes the shape
 * checks; a lookup by name gives the index of a state.
 */
#include "imported_runs.h"

#include <gtest/gtest.h>

#include <utility>

namespace imported_runs {

void inEveryIntegration(const models::Model& model, int nsteps, double dt, const char* state,
                        const std::function<void(const core::SetResult&)>& check) {
  const std::pair<core::Integration, const char*> integrations[] = {
      {core::Integration::fresh, "a fresh solver per step"},
      {core::Integration::continuous, "one solver through the run"},
      {core::Integration::fast, "one solver with the exact Jacobian"}};
  for (const auto& [integration, how] : integrations) {
    SCOPED_TRACE(how);
    core::RunSettings settings;
    settings.model = &model;
    settings.nsteps = nsteps;
    settings.dt = dt;
    settings.formulas = {"G[" + std::string(state) + ",0,-1]"};
    settings.keepTrajectory = true;
    settings.integration = integration;
    const core::SetResult result = core::runOneSet(settings, model.defaultParams.data(), model.defaultX0.data());
    EXPECT_EQ(result.failedSteps, 0) << result.firstFailure;
    // One value per state and output time: 2 states over 11 times need 22 entries.
    EXPECT_EQ(result.trajectory.size(), static_cast<std::size_t>(model.stateCount) * result.times.size());
    EXPECT_GE(result.times.size(), static_cast<std::size_t>(nsteps));
    // The expectations above do not stop the run, so their conditions guard the call: check may
    // index the trajectory without testing its size.
    if (result.failedSteps == 0 && !result.times.empty() &&
        result.trajectory.size() == static_cast<std::size_t>(model.stateCount) * result.times.size()) {
      check(result);
    }
  }
}

std::size_t stateIndex(const models::Model& model, const std::string& name) {
  for (std::size_t i = 0; i < model.stateNames.size(); ++i) {
    if (model.stateNames[i] == name) return i;
  }
  // ADD_FAILURE does not throw or return, so the caller goes on with index 0.
  ADD_FAILURE() << name << " is no state";
  return 0;
}

}  // namespace imported_runs
