// The elementary functions for every number type a templated odefun is
// instantiated with: models::math::exp(x) is std::exp for a double and the
// differentiating or tracing overload for a Dual or a Traced. Generated
// units call the functions by this name, so one text serves all instances.
#pragma once

#include <cmath>

#include "models/dual.h"
#include "models/traced.h"

namespace models {
namespace math {

#define MODELS_MATH_FUNCTION(name) \
  using std::name;                 \
  using models::name;

MODELS_MATH_FUNCTION(exp)
MODELS_MATH_FUNCTION(log)
MODELS_MATH_FUNCTION(log10)
MODELS_MATH_FUNCTION(sqrt)
MODELS_MATH_FUNCTION(sin)
MODELS_MATH_FUNCTION(cos)
MODELS_MATH_FUNCTION(tan)
MODELS_MATH_FUNCTION(asin)
MODELS_MATH_FUNCTION(acos)
MODELS_MATH_FUNCTION(atan)
MODELS_MATH_FUNCTION(sinh)
MODELS_MATH_FUNCTION(cosh)
MODELS_MATH_FUNCTION(tanh)
MODELS_MATH_FUNCTION(asinh)
MODELS_MATH_FUNCTION(acosh)
MODELS_MATH_FUNCTION(atanh)
MODELS_MATH_FUNCTION(fabs)
MODELS_MATH_FUNCTION(floor)
MODELS_MATH_FUNCTION(ceil)
MODELS_MATH_FUNCTION(trunc)
MODELS_MATH_FUNCTION(tgamma)
MODELS_MATH_FUNCTION(pow)
MODELS_MATH_FUNCTION(fmax)
MODELS_MATH_FUNCTION(fmin)
MODELS_MATH_FUNCTION(fmod)

#undef MODELS_MATH_FUNCTION

}  // namespace math
}  // namespace models
