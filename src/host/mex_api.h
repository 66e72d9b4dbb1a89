// The one place where the plug-ins meet their host's MEX interface.
//
// Only the host seam's own sources (src/host/) include this header; the build
// defines exactly one of HOST_OCTAVE, HOST_MATLAB or HOST_STANDIN.
#pragma once

#if defined(HOST_OCTAVE) + defined(HOST_MATLAB) + defined(HOST_STANDIN) != 1
#error "define exactly one of HOST_OCTAVE, HOST_MATLAB or HOST_STANDIN"
#endif

#if defined(HOST_STANDIN)
#include "host/standin/standin_mex.h"
#else
#include <mex.h>
#endif

// mexFunction is the plug-in's one export; everything else stays hidden.
#if defined(_WIN32)
#define PLUGIN_ENTRY extern "C" __declspec(dllexport)
#elif defined(__GNUC__)
#define PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))
#else
#define PLUGIN_ENTRY extern "C"
#endif
