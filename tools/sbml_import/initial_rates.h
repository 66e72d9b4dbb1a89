// rateOf() in initial assignments, as math libSBML can evaluate for the
// default data: each rateOf(x) becomes x's rate of change at the start,
// written out from the model (its rate rule, or its reactions' kinetic
// laws with their stoichiometries, conversion factor and compartment). The
// generated code computes the same from the derivative at each start.
#pragma once

#include <sbml/Model.h>

namespace sbml_import {

// Rewrites the model's initial assignments in place. Throws Refusal naming
// the assignment where a rate at the start cannot be written out (a
// species in a compartment whose size changes, a stoichiometry set by math).
void writeOutInitialRates(LIBSBML_CPP_NAMESPACE_QUALIFIER Model& model);

}  // namespace sbml_import
