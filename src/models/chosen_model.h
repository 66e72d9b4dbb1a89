// The one model of a program that is built once per model: a trajverdict
// plug-in (the specified call has no model argument) or a per-model alias of
// the runner. The build names the model's namespace in CHOSEN_MODEL.
#pragma once

#include "models/model.h"

#ifndef CHOSEN_MODEL
#error "CHOSEN_MODEL must name the model the program is built for"
#endif

namespace CHOSEN_MODEL {
const models::Model& model();
}

inline const models::Model& chosenModel() { return CHOSEN_MODEL::model(); }
