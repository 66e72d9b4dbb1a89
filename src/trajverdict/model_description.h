// trajverdict('info'): what the build's compiled-in model is, for scripts
// that check they call the model they mean.
#pragma once

#include "host/plugin.h"
#include "models/model.h"

// A call with the one text argument 'info'.
bool isDescriptionRequest(const host::Arguments& in);

// A struct with name, description, state_count, param_count, state_names
// and param_names (1 x n cell rows of strings, in index order).
host::OwnedArray describeModel(const models::Model& model);
