// Runs the body of a plug-in call and turns its errors into host errors.
#pragma once

#include "host/mex_api.h"
#include "host/plugin.h"

namespace host {

// Calls plugin.body; a host::Error or any other exception thrown inside ends
// the call through the host's error call after the body's frames are gone.
void runEntry(const PluginDefinition& plugin, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

}  // namespace host
