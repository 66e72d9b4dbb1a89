// Assignment rules, reaction rates and the rates of change that rateOf()
// reads may read one another in any direction; the generated code computes
// them in one straight line, so each must follow what it reads.
#pragma once

#include <vector>

#include "ode_system.h"

namespace sbml_import {

// Reorders `definitions` so that each reads only definitions before it,
// keeping the given order wherever it already holds (a model whose rules
// precede its rates and read none of them is left as it is). Throws Refusal
// naming the definitions of a cycle.
void orderDefinitions(std::vector<Definition>& definitions);

}  // namespace sbml_import
