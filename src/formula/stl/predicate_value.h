// The key of a comparison at one sample: both sides evaluated in their
// written order, then the difference and the Boolean value together
// (robustness_key.h). The online checker and any other reading of the
// semantics share this function, so they agree to the last bit.
#pragma once

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

namespace stl {

// `stack` holds at least Formula::stackDepth doubles.
double expressionValue(const std::vector<Instruction>& program, const double* state, double* stack);

// kUnknown (channel.h) when a side is NaN.
Key predicateKey(const Predicate& predicate, const double* state, double* stack);

}  // namespace stl
