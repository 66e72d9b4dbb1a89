// The model a call runs with the solver tolerances it asks for ('reltol',
// 'abstol', --reltol, --abstol), so that every integration reads them from
// the model as it reads the model's own.
#pragma once

#include "models/model.h"

namespace core {

// A copy of `model` whose solver settings take `relative` and `absolute`
// where they are above 0 (0: the model's own).
models::Model withTolerances(const models::Model& model, double relative, double absolute);

}  // namespace core
