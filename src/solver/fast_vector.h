// The fast mode's vector operations: the library's serial vector with its
// fused operations (one pass where the integrator combines several vectors)
// and a linear sum that tests its common cases first. Each result has the
// bits the library's serial operations give.
#pragma once

#include <sundials/sundials_nvector.h>

namespace solver {

// Gives the serial vector v these operations; the copies the integrator
// makes of v inherit them.
void useFastVectorOperations(N_Vector v);

}  // namespace solver
