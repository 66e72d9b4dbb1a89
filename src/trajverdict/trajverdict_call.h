// One trajverdict call from its host arguments to its result.
#pragma once

#include "host/plugin.h"
#include "models/model.h"

// Reads the arguments, builds the checkers, runs them on the trajectory of
// the model, prints the "TF" lines when the step bound was reached and stores
// the row of verdicts as the first output.
void runTrajverdict(const host::Arguments& in, host::Results& out, const models::Model& model);
