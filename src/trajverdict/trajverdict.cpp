// trajverdict(params, x0, nsteps, formulas, dt): checks bounded temporal
// formulas on the compiled-in model's trajectory while it is simulated.
// trajverdict('info') describes the compiled-in model instead.
#include "host/plugin.h"
#include "models/model.h"
#include "trajverdict/model_description.h"
#include "trajverdict/trajverdict_call.h"

namespace {

void trajverdict(const host::Arguments& in, host::Results& out) {
  if (isDescriptionRequest(in)) {
    out.set(0, describeModel());
    return;
  }
  runTrajverdict(in, out, odefun);
}

}  // namespace

HOST_PLUGIN("trajverdict", trajverdict)
