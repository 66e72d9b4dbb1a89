// V = trajverdict_batch(P, X0, nsteps, formulas, dt, options): trajverdict
// for every column of P, on worker threads.
#include "host/plugin.h"
#include "models/chosen_model.h"
#include "trajverdict/trajverdict_batch_call.h"

namespace {

void trajverdictBatch(const host::Arguments& in, host::Results& out) { runTrajverdictBatch(in, out, chosenModel()); }

}  // namespace

HOST_PLUGIN("trajverdict_batch", trajverdictBatch)
