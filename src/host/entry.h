// Runs the body of a plug-in call and turns its errors into host errors.
#pragma once

#include "host/mex_api.h"

namespace host {

using EntryBody = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// Calls body; a host::Error or an allocation failure thrown inside ends the
// call through the host's error call after the body's frames are gone.
// name is the function's name as the user calls it.
void runEntry(const char* name, EntryBody body, int nlhs, mxArray* plhs[], int nrhs,
              const mxArray* prhs[]);

}  // namespace host
