// The templated form of a model's odefun: written once over the scalar type,
//
//   template <class Real>
//   int odefun(sunrealtype t, models::ReadOnlyOf<Real> x, models::ReadOnly p, models::WritableOf<Real> dx) {
//     dx(1) = -p(1) * x(1);
//     ...
//     return 0;
//   }
//   ODEFUN_INSTANCES
//
// inside the model's namespace, and registered with add_model(...
// DIFFERENTIABLE). Its double instance is the solver's right-hand side, with
// exactly the operations written; its instance over models::Dual gives the
// exact Jacobian by forward differentiation, and its instance over
// models::Traced the Jacobian's sparsity pattern (solver/exact_jacobian.h).
// Values that depend on the state are declared `Real` (or `auto`), values of
// parameters and constants may stay `double`.
#pragma once

#include "models/model.h"
#include "models/model_arrays.h"
#include "models/real_math.h"

// The plain odefun the solver calls, and the derivative instances the
// model's value carries.
#define ODEFUN_INSTANCES                                                                       \
  int odefun(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data);                       \
  int odefun(sunrealtype t, N_Vector y, N_Vector ydot, void* user_data) {                      \
    return odefun<double>(t, {NV_DATA_S(y)}, models::parameters(user_data), {NV_DATA_S(ydot)}); \
  }                                                                                            \
  models::Derivatives derivatives();                                                           \
  models::Derivatives derivatives() { return {&odefun<models::Dual>, &odefun<models::Traced>}; }
