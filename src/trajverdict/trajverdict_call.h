// One trajverdict call from its host arguments to its result.
#pragma once

#include <cvodes/cvodes.h>

#include "host/plugin.h"

// Reads the arguments, builds the checkers, runs them on the trajectory of
// rhs (the plug-in passes odefun), prints the "TF" lines when the step bound
// was reached and stores the row of verdicts as the first output.
void runTrajverdict(const host::Arguments& in, host::Results& out, CVRhsFn rhs);
