// A model's state names, as formulas may use them.
#pragma once

#include "formula/state_names.h"
#include "models/model.h"

// Each of the model's state names stands for its 1-based position.
StateNames modelStateNames(const models::Model& model);
