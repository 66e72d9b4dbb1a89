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
//
// odefun is written once over its number type Real (models/templated_odefun.h)
// and registered with DIFFERENTIABLE: the build then also differentiates it,
// which gives the solver the exact Jacobian and its sparsity. Values that
// depend on the states are Real; parameters are plain doubles. The plain form,
//   int odefun(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data)
// with models::states(y), models::parameters(user_data) and
// models::derivatives(ydot), registered without DIFFERENTIABLE, works too;
// its Jacobian is then formed by difference quotients.
#include "models/templated_odefun.h"

namespace decay3 {

extern const int STATE_COUNT = 3;
extern const int PARAM_COUNT = 2;

template <class Real>
int odefun(sunrealtype, models::ReadOnlyOf<Real> x, models::ReadOnly p, models::WritableOf<Real> dx) {
  dx(1) = -p(1) * x(1);
  dx(2) = p(1) * x(1) - p(2) * x(2);
  dx(3) = p(2) * x(2);
  return 0;
}

ODEFUN_INSTANCES

}  // namespace decay3
