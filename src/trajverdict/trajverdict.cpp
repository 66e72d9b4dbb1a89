// trajverdict(params, x0, nsteps, formulas, dt): checks bounded temporal
// formulas on the compiled-in model's trajectory while it is simulated.
#include "host/plugin.h"
#include "models/model.h"
#include "trajverdict/trajverdict_call.h"

namespace {

void trajverdict(const host::Arguments& in, host::Results& out) { runTrajverdict(in, out, odefun); }

}  // namespace

HOST_PLUGIN("trajverdict", trajverdict)
