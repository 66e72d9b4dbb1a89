// The one place where a plug-in meets its host's MEX interface.
//
// Plug-in sources include this header and nothing host-specific; the build
// defines exactly one of HOST_OCTAVE, HOST_MATLAB or HOST_STANDIN.
#pragma once

#if defined(HOST_STANDIN)
#include "host/standin/standin_mex.h"
#elif defined(HOST_OCTAVE) || defined(HOST_MATLAB)
#include <mex.h>
#else
#error "define HOST_OCTAVE, HOST_MATLAB or HOST_STANDIN"
#endif

// mexFunction must stay visible although everything else is hidden.
#define PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))
