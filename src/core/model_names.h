// A model's state and observable names, as formulas may use them.
#pragma once

#include "formula/state_names.h"
#include "models/model.h"

// Each of the model's state names stands for its 1-based position.
StateNames modelStateNames(const models::Model& model);
// Each of the model's observable names stands for its 1-based position
// among the observables.
StateNames modelObservableNames(const models::Model& model);
