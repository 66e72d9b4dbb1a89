// The one export of every plug-in.
#include "host/entry.h"

PLUGIN_ENTRY void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  host::runEntry(host::thisPlugin(), nlhs, plhs, nrhs, prhs);
}
