// One trajverdict_batch call from its host arguments to its results.
#pragma once

#include "host/plugin.h"
#include "models/model.h"

// V = trajverdict_batch(P, X0, nsteps, formulas, dt[, options]) and its
// details output: reads everything on the host's thread, runs the sets on
// worker threads over plain data, and reports after they have all ended.
void runTrajverdictBatch(const host::Arguments& in, host::Results& out, const models::Model& model);
