// The integrator's error weights for scalar tolerances, in one pass over the
// state: w_i = 1 / (reltol |y_i| + abstol), with the bits of the library's
// own four passes (absolute values, scaled, the constant added, inverted).
#pragma once

#include <sundials/sundials_nvector.h>

namespace solver {

// Writes the weights of the serial vector y into `weights`. For an absolute
// tolerance above 0, where the library checks nothing either (a NaN state
// gives a NaN weight in both).
void scalarToleranceWeights(N_Vector y, N_Vector weights, double relative, double absolute);

}  // namespace solver
