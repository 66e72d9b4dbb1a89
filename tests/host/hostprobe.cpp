// A small plug-in that exercises the host seam: hostprobe(action, ...).
//   hostprobe('copy', a)      a copy of a real double array
//   hostprobe('fail')         ends through host::fail with an identifier
//   hostprobe('print', a, b)  prints "TF a: b" and returns 0
//   hostprobe('rand', k)      a 1 x k row of draws from the host's rand
#include <cstring>
#include <string>

#include "host/arrays.h"
#include "host/entry.h"
#include "host/error.h"

namespace {

void probe(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 1 || !host::isCharRow(prhs[0])) host::fail("hostprobe:usage", "first argument must be an action");
  char* text = mxArrayToString(prhs[0]);
  const std::string action(text);
  mxFree(text);
  if (action == "copy" && nrhs == 2 && host::isRealFullDouble(prhs[1])) {
    const int m = static_cast<int>(mxGetM(prhs[1]));
    const int n = static_cast<int>(mxGetN(prhs[1]));
    plhs[0] = mxCreateDoubleMatrix(m, n, mxREAL);
    if (m * n > 0) std::memcpy(mxGetPr(plhs[0]), mxGetPr(prhs[1]), sizeof(double) * static_cast<std::size_t>(m * n));
  } else if (action == "fail") {
    host::fail("hostprobe:fail", "failed as asked (100% sure)");
  } else if (action == "print" && nrhs == 3) {
    mexPrintf("TF %d: %d\n", static_cast<int>(mxGetScalar(prhs[1])), static_cast<int>(mxGetScalar(prhs[2])));
    plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
  } else if (action == "rand" && nrhs == 2) {
    mxArray* in = mxCreateDoubleMatrix(1, 2, mxREAL);
    mxGetPr(in)[0] = 1;
    mxGetPr(in)[1] = mxGetScalar(prhs[1]);
    mxArray* out = nullptr;
    mexCallMATLAB(1, &out, 1, &in, "rand");
    mxDestroyArray(in);
    plhs[0] = out;
  } else {
    host::fail("hostprobe:usage", "unknown action '" + action + "'");
  }
}

}  // namespace

PLUGIN_ENTRY void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  host::runEntry("hostprobe", probe, nlhs, plhs, nrhs, prhs);
}
