// The second output of trajverdict and trajverdict_batch, from a set's result.
#pragma once

#include <vector>

#include "core/batch.h"
#include "models/model.h"
#include "host/owned_array.h"

namespace details {

// A 1 x k row of the exact doubles of `values` (the verdict row, decision steps).
host::OwnedArray row(const std::vector<int>& values);
// A 1 x k row of doubles.
host::OwnedArray realRow(const std::vector<double>& values);

// What one set's details hold besides its status.
struct Fields {
  bool trajectory = false;  // trajectory and times
  bool refusal = false;     // status.refused and status.refusal
  bool robustness = false;  // robustness, beside decisionSteps
  // observables and observableNames beside the trajectory, for a model that has them
  bool observables = false;
};

// The fields a call's details hold for `model`: the observables go with the trajectory.
Fields fieldsFor(const models::Model& model, bool trajectory, bool refusal, bool robustness);

// The field names of a details struct, in order.
std::vector<std::string> fieldNames(Fields fields);

// Fills element `index` of a struct made with fieldNames(fields): trajectory
// (stateCount x k), times (1 x k), observables (one row per observable, a
// column per step read) with observableNames, decisionSteps (1 x n_f) and
// status.
void fill(host::OwnedArray& details, std::size_t index, const core::SetResult& result, Fields fields,
          const models::Model& model);

}  // namespace details
