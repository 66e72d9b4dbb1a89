// The time derivative of a piece of MathML as one C++ expression, by the
// chain rule: each name changes at its rate of change (rateOf), time at 1,
// numbers not at all. Used where the model gives a value by an assignment
// rule but its rate is needed too (a compartment's size that changes in
// time, which dilutes the concentrations in it).
#pragma once

#include <functional>
#include <string>

#include <sbml/math/ASTNode.h>

#include "math_code.h"

namespace sbml_import {

// The code of a subexpression's value (as mathCode writes it).
using ValueCode = std::function<std::string(const LIBSBML_CPP_NAMESPACE_QUALIFIER ASTNode& node)>;

// d/dt of `math`; "0.0" when nothing it reads changes. Throws Refusal
// naming `where` for MathML it has no rule for (functions other than
// arithmetic, powers, exp, ln and square roots).
std::string timeDerivativeCode(const LIBSBML_CPP_NAMESPACE_QUALIFIER ASTNode& math, const ValueCode& value,
                               const SymbolCode& rateOf, const std::string& where);

}  // namespace sbml_import
