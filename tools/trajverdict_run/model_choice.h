// The one runner for every built model: `--model NAME` chooses the model
// (the per-model builds trajverdict-run-<model> need none).
#pragma once

#include <string>
#include <vector>

#include "models/model.h"

namespace runner {

struct ModelChoice {
  const models::Model* model = nullptr;  // null when the command line names none
  std::vector<std::string> rest;         // the arguments without --model NAME
};

// Takes `--model NAME` or `--model=NAME` out of args; throws UsageError for a
// name no built model has (listing them) or a --model without a name or given
// twice.
ModelChoice chooseModel(const std::vector<std::string>& args, const std::vector<const models::Model*>& built);

// "  model32    32-state signalling network (32 states, 48 parameters)\n" per model.
std::string builtModelList(const std::vector<const models::Model*>& built);

}  // namespace runner
