// trajverdict('initial', params): the initial state a parameter vector
// gives, where the model's initial assignments define initial states from
// the parameters (the shipped defaults elsewhere), and the parameters as a
// run uses them (the derived ones recomputed from the others).
#pragma once

#include "host/plugin.h"
#include "models/model.h"

// A call whose first argument is the text 'initial'.
bool isInitialValuesRequest(const host::Arguments& in);

// Sets out(0) to the stateCount x 1 initial state for in[1] (at least
// paramCount finite values) and, when asked for, out(1) to the paramCount
// x 1 parameters a run uses.
void initialValues(const host::Arguments& in, host::Results& out, const models::Model& model);
