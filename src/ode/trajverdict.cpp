// trajverdict(params, x0, nsteps, formulas, dt): checks bounded temporal
// formulas on the compiled-in model's trajectory while it is simulated.
#include <vector>

#include "host/entry.h"
#include "host/error.h"
#include "ode/model.h"
#include "ode/run_loop.h"
#include "ode/trajverdict_args.h"

namespace {

// The verdicts as a 1 x k row of the exact doubles 1, 0 and -1.
mxArray* getMexArray(const std::vector<int>& verdicts) {
  mxArray* row = mxCreateDoubleMatrix(1, static_cast<mwSize>(verdicts.size()), mxREAL);
  double* out = mxGetPr(row);
  for (std::size_t c = 0; c < verdicts.size(); ++c) out[c] = static_cast<double>(verdicts[c]);
  return row;
}

void trajverdict(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  CheckerCall call = readArguments(nrhs, prhs);
  const std::vector<int> verdicts = runChecks(call, odefun);
  plhs[0] = getMexArray(verdicts);
}

}  // namespace

PLUGIN_ENTRY void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  host::runEntry("trajverdict", trajverdict, nlhs, plhs, nrhs, prhs);
}
