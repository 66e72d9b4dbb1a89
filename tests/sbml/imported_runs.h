// Runs of an imported model through the core in each of its integrations,
// for the tests that hold a model's trajectory to a closed form.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/batch.h"
#include "models/model.h"

namespace imported_runs {

// Runs `model` from its default data over `nsteps` output times dt apart
// in every integration, keeping the trajectory (formula: one that reads
// `state`), and hands each result to `check` under a trace naming the
// integration; a test failure instead where a step failed or the
// trajectory lacks a column.
void inEveryIntegration(const models::Model& model, int nsteps, double dt, const char* state,
                        const std::function<void(const core::SetResult&)>& check);

// The index of the state `name` (a test failure and 0 where none is so named).
std::size_t stateIndex(const models::Model& model, const std::string& name);

}  // namespace imported_runs
