// The compiled-in model's state names, as formulas may use them.
#pragma once

#include "formula/state_names.h"

// STATE_NAMES of the model (models/model.h): each name stands for its 1-based
// position.
StateNames modelStateNames();
