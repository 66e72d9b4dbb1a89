// A model of your own, in the smallest form: three species in a chain,
// A -> B -> C, with first-order rates k1 (p1) and k2 (p2).
//
// A model unit defines odefun, STATE_COUNT and PARAM_COUNT in a namespace
// named after the model (here decay3, as the file is named) and is
// registered with one add_model(...) call (see src/models/CMakeLists.txt), or
// without editing the project by configuring with
// -DUSER_MODELS=/path/to/decay3.cpp; the build wraps them into the model's
// value (models/model.h).
// Its default data live beside it in decay3_params.txt and decay3_x0.txt,
// and its name table (the state names formulas may use) in decay3_names.txt.
// odefun must be pure arithmetic: it allocates nothing and keeps nothing
// between calls.
#include "models/model.h"
#include "models/model_arrays.h"

namespace decay3 {

extern const int STATE_COUNT = 3;
extern const int PARAM_COUNT = 2;

int odefun(sunrealtype, N_Vector y, N_Vector ydot, void* user_data) {
  const models::ReadOnly x = models::states(y);
  const models::ReadOnly p = models::parameters(user_data);
  const models::Writable dx = models::derivatives(ydot);

  dx(1) = -p(1) * x(1);
  dx(2) = p(1) * x(1) - p(2) * x(2);
  dx(3) = p(2) * x(2);
  return 0;
}

}  // namespace decay3
