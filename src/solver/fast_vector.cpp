#include "solver/fast_vector.h"

#include <nvector/nvector_serial.h>

namespace solver {
namespace {

// y += a x, the library's values for every a (y + 1 x is y + x, y + (-1) x
// is y - x).
void addScaled(sunrealtype a, N_Vector x, N_Vector y) {
  const sunindextype n = NV_LENGTH_S(x);
  const sunrealtype* xd = NV_DATA_S(x);
  sunrealtype* yd = NV_DATA_S(y);
  if (a == 1.0) {
    for (sunindextype i = 0; i < n; ++i) yd[i] += xd[i];
  } else {
    for (sunindextype i = 0; i < n; ++i) yd[i] += a * xd[i];
  }
}

// z = a x + b y. The integrator's linear sums are nearly all updates in
// place with one factor 1 (the predictor's sums among them), which the
// library reaches after several tests; the other cases keep the library's
// own function.
void linearSum(sunrealtype a, N_Vector x, sunrealtype b, N_Vector y, N_Vector z) {
  if (b == 1.0 && z == y) {
    addScaled(a, x, y);
  } else if (a == 1.0 && z == x) {
    addScaled(b, y, x);
  } else {
    N_VLinearSum_Serial(a, x, b, y, z);
  }
}

}  // namespace

void useFastVectorOperations(N_Vector v) {
  N_VEnableFusedOps_Serial(v, SUNTRUE);
  v->ops->nvlinearsum = linearSum;
}

}  // namespace solver
