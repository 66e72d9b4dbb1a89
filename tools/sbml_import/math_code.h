// MathML (as libSBML's AST) to one fully parenthesised C++ expression, so
// that the compiled code evaluates in the order the model writes: n-ary sums
// and products left to right.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <sbml/math/ASTNode.h>

namespace sbml_import {

// The C++ expression for an SBML id; throws Refusal for an unknown one.
using SymbolCode = std::function<std::string(const std::string& id)>;

// The model's function definitions: id -> its lambda. A call is inlined,
// each argument's code standing for its bound variable.
using FunctionTable = std::map<std::string, const LIBSBML_CPP_NAMESPACE_QUALIFIER ASTNode*>;

// `symbol` gives an id's value, `rateOf` the code of its rate of change
// (rateOf(id); empty where the math may not use it). `where` names the
// element the math belongs to, for refusals, e.g. "kinetic law of reaction 'v1'".
std::string mathCode(const LIBSBML_CPP_NAMESPACE_QUALIFIER ASTNode& node, const SymbolCode& symbol, const SymbolCode& rateOf,
                     const std::string& where, const FunctionTable& functions = {});

// A double literal that reads back to exactly `value`.
std::string numberCode(double value);

}  // namespace sbml_import
