// trajverdict(params, x0, nsteps, formulas, dt): checks bounded temporal
// formulas on the build's model's trajectory while it is simulated.
// trajverdict('info') describes the model instead, and
// trajverdict('initial', params) gives the initial state for params.
#include "host/plugin.h"
#include "trajverdict/initial_values.h"
#include "trajverdict/model_description.h"
#include "models/chosen_model.h"
#include "trajverdict/trajverdict_call.h"

namespace {

void trajverdict(const host::Arguments& in, host::Results& out) {
  if (isDescriptionRequest(in)) {
    out.set(0, describeModel(chosenModel()));
    return;
  }
  if (isInitialValuesRequest(in)) {
    initialValues(in, out, chosenModel());
    return;
  }
  runTrajverdict(in, out, chosenModel());
}

}  // namespace

HOST_PLUGIN("trajverdict", trajverdict)
