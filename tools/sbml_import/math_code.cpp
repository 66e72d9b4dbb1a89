/*
 * Turns one libSBML math tree into the text of a C++ expression. mathCode builds a Translator,
 * whose translate() switches on the node's type and recurses through number() or truth(),
 * depending on whether the place needs a number or a truth value. Names go through the caller's
 * lookup functions, and a call of a function definition is replaced by its body under a nested
 * Translator whose lookups know the arguments. Math that cannot be expressed ends in a Refusal
 * naming the element, so no partial code is returned. numberCode writes the literals.
 */
#include "math_code.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ode_system.h"
#include "text/number_text.h"

namespace sbml_import {

namespace {

// libSBML may be built with its classes in a namespace of its own; this macro opens it and is
// empty otherwise.
LIBSBML_CPP_NAMESPACE_USE

// An expression and whether it is a truth value (relations, logic) rather
// than a number; SBML lets either stand where the other is expected.
struct Expr {
  std::string code;
  // False by default, so the numeric cases of translate() return the code alone and the truth
  // cases add true.
  bool boolean = false;
};

// Holds references only, so the lookups, the context and the function table must outlive it. Each
// piece of code it builds is a literal, a call, a parenthesised expression or what a lookup
// returned, and can be set into a larger expression without regard to operator precedence.
class Translator {
 public:
  Translator(const SymbolCode& symbol, const SymbolCode& rate, const std::string& where, const FunctionTable& table,
             int inlined)
      : symbolCode(symbol), rateCode(rate), context(where), functions(table), depth(inlined) {}

  Expr translate(const ASTNode& n) const;

  std::string number(const ASTNode& n) const { return asNumber(translate(n)); }
  std::string truth(const ASTNode& n) const { return asTruth(translate(n)); }

 private:
  const SymbolCode& symbolCode;
  const SymbolCode& rateCode;
  const std::string& context;
  const FunctionTable& functions;
  int depth;  // function calls inlined around this math

  // A call of a function definition: its body, translated with each bound
  // variable standing for the argument's code.
  Expr inlineCall(const ASTNode& n) const {
    // libSBML gives a null name where none is set, and a std::string must not be built from null.
    const char* name = n.getName();
    const auto f = functions.find(name != nullptr ? name : "");
    if (f == functions.end()) unsupported(n, "is an undefined function");
    const ASTNode& lambda = *f->second;
    if (lambda.getNumChildren() == 0) refuse(std::string("the function '") + name + "' has no body");
    // A lambda's last child is its body and those before it are the bound variables: f(a, b) = a +
    // b has three children, so bound is 2 and child 2 is the body.
    const unsigned bound = lambda.getNumChildren() - 1;
    expectArguments(n, bound, name);
    // Function definitions cannot call themselves in valid SBML; the bound
    // stops a cycle that slipped past the checks.
    if (depth >= 64) refuse(std::string("the function '") + name + "' is nested more than 64 calls deep");
    // The arguments are translated here, in the caller's scope and at the caller's depth, so
    // f(f(x)) does not count as nesting; only calls inside a body do. The code is pasted wherever
    // the variable occurs: with f(a) = a * a, the call f(x + y) writes the sum twice.
    std::map<std::string, std::string> arguments;
    for (unsigned i = 0; i < bound; ++i) {
      const char* variable = lambda.getChild(i)->getName();
      arguments[variable != nullptr ? variable : ""] = "(" + number(child(n, i)) + ")";
    }
    // Bound variables come first, so an argument hides a model id of the same name; other ids go
    // on to the caller's lookup.
    const SymbolCode inner = [&](const std::string& id) {
      const auto a = arguments.find(id);
      return a != arguments.end() ? a->second : symbolCode(id);
    };
    // An argument is a value, not a variable of the model: it has no rate.
    const SymbolCode innerRate = [&](const std::string& id) {
      if (arguments.count(id) > 0) refuse("rateOf() of the function argument '" + id + "' names no model variable");
      return rateOf(id);
    };
    // inner and innerRate are locals the nested Translator refers to, so the translation has to
    // finish within this statement.
    return Translator(inner, innerRate, context, functions, depth + 1).translate(*lambda.getChild(bound));
  }

  // Inside an inlined body rateCode is innerRate, which is never empty but ends in the outer
  // rateOf(), so math that may not use rates is refused at whatever depth the call stands.
  std::string rateOf(const std::string& id) const {
    if (!rateCode) refuse("rateOf() is not supported here");
    return rateCode(id);
  }

  // rateOf(x): x's rate of change, of a variable named directly.
  std::string rateOfNamed(const ASTNode& n) const {
    expectArguments(n, 1, "rateOf");
    const ASTNode& argument = child(n, 0);
    // Checked on the tree, before any translation: once x has become code, nothing tells which
    // variable it was.
    if (argument.getType() != AST_NAME || argument.getName() == nullptr) {
      refuse("rateOf() takes the identifier of a variable");
    }
    return rateOf(argument.getName());
  }

  // Being noreturn, this and unsupported() can end a case of translate() without a return or a
  // fall into the next case.
  [[noreturn]] void refuse(const std::string& why) const { throw Refusal(context + " is refused: " + why); }

  // A relation used in a sum becomes ((a < b) ? 1.0 : 0.0). The other way, a number counts as true
  // unless it equals zero, so NaN counts as true.
  static std::string asNumber(const Expr& e) { return e.boolean ? "(" + e.code + " ? 1.0 : 0.0)" : e.code; }
  static std::string asTruth(const Expr& e) { return e.boolean ? e.code : "(" + e.code + " != 0.0)"; }

  // getChild gives null past the last child, so callers check the number of children before they
  // come here.
  const ASTNode& child(const ASTNode& n, unsigned i) const { return *n.getChild(i); }

  void expectArguments(const ASTNode& n, unsigned count, const char* what) const {
    if (n.getNumChildren() != count) {
      refuse(std::string(what) + " takes " + std::to_string(count) + " argument(s), got " +
             std::to_string(n.getNumChildren()));
    }
  }

  // op folded left to right over the children: ((a op b) op c).
  std::string fold(const ASTNode& n, const char* op, const char* empty) const {
    // MathML allows sums and products without operands; the caller passes the neutral element, 0.0
    // or 1.0. A single operand is returned as it is.
    if (n.getNumChildren() == 0) return empty;
    std::string code = number(child(n, 0));
    for (unsigned i = 1; i < n.getNumChildren(); ++i) code = "(" + code + " " + op + " " + number(child(n, i)) + ")";
    return code;
  }

  std::string foldTruth(const ASTNode& n, const char* op, const char* empty) const {
    if (n.getNumChildren() == 0) return empty;
    std::string code = truth(child(n, 0));
    for (unsigned i = 1; i < n.getNumChildren(); ++i) code = "(" + code + " " + op + " " + truth(child(n, i)) + ")";
    return code;
  }

  // a op b and b op c and ...: MathML relations chain over all their operands.
  std::string relation(const ASTNode& n, const char* op) const {
    if (n.getNumChildren() < 2) refuse("a relation needs at least two operands");
    std::string code;
    for (unsigned i = 0; i + 1 < n.getNumChildren(); ++i) {
      // Inner operands are written twice: a < b < c becomes ((a < b) && (b < c)).
      const std::string one = "(" + number(child(n, i)) + " " + op + " " + number(child(n, i + 1)) + ")";
      code = code.empty() ? one : "(" + code + " && " + one + ")";
    }
    return code;
  }

  std::string call(const ASTNode& n, const char* function) const {
    // The C++ name also stands in the refusal, as in: math::sin takes 1 argument(s), got 2.
    expectArguments(n, 1, function);
    return std::string(function) + "(" + number(child(n, 0)) + ")";
  }

  std::string reciprocal(const ASTNode& n, const char* function) const { return "(1.0 / " + call(n, function) + ")"; }

  // The inverse of a reciprocal function: arcsec(x) = acos(1 / x), ...
  std::string ofReciprocal(const ASTNode& n, const char* function) const {
    expectArguments(n, 1, function);
    return std::string(function) + "((1.0 / " + number(child(n, 0)) + "))";
  }

  std::string minus(const ASTNode& n) const {
    // The parentheses keep two minus signs apart: the negation of a negation is (-(-x)), where --x
    // would be a decrement.
    if (n.getNumChildren() == 1) return "(-" + number(child(n, 0)) + ")";
    expectArguments(n, 2, "minus");
    return "(" + number(child(n, 0)) + " - " + number(child(n, 1)) + ")";
  }

  std::string power(const ASTNode& n) const {
    expectArguments(n, 2, "power");
    return "math::pow(" + number(child(n, 0)) + ", " + number(child(n, 1)) + ")";
  }

  // root with an optional degree (a qualifier child, default 2).
  std::string root(const ASTNode& n) const {
    if (n.getNumChildren() == 1) return "math::sqrt(" + number(child(n, 0)) + ")";
    expectArguments(n, 2, "root");
    // The degree is the first child and the radicand the second: the cube root of x becomes
    // math::pow(x, (1.0 / 3.0)).
    return "math::pow(" + number(child(n, 1)) + ", (1.0 / " + number(child(n, 0)) + "))";
  }

  // log with an optional base (default 10).
  std::string logarithm(const ASTNode& n) const {
    if (n.getNumChildren() == 1) return "math::log10(" + number(child(n, 0)) + ")";
    expectArguments(n, 2, "log");
    // As with root, the qualifier comes first: child 0 is the base, child 1 the argument.
    return "(math::log(" + number(child(n, 1)) + ") / math::log(" + number(child(n, 0)) + "))";
  }

  // piece, condition pairs, then an optional otherwise; without one the value
  // is undefined where no condition holds, which the code makes NaN.
  std::string piecewise(const ASTNode& n) const {
    const unsigned count = n.getNumChildren();
    // An odd count means the last child is the otherwise value.
    std::string code = (count % 2 == 1) ? number(child(n, count - 1)) : "std::numeric_limits<double>::quiet_NaN()";
    // Built from the last pair inwards, so the first condition that holds decides. With five
    // children i is 4, then 2, giving (c1 ? v1 : (c2 ? v2 : otherwise)). With no pairs i starts at
    // 0 and the loop is skipped, which also keeps the unsigned index from wrapping.
    for (unsigned i = count - count % 2; i >= 2; i -= 2) {
      code = "(" + truth(child(n, i - 1)) + " ? " + number(child(n, i - 2)) + " : " + code + ")";
    }
    return code;
  }

  std::string extremum(const ASTNode& n, const char* function) const {
    if (n.getNumChildren() == 0) refuse(std::string(function) + " needs at least one argument");
    std::string code = number(child(n, 0));
    for (unsigned i = 1; i < n.getNumChildren(); ++i) code = std::string(function) + "(" + code + ", " + number(child(n, i)) + ")";
    return code;
  }

  [[noreturn]] void unsupported(const ASTNode& n, const char* why) const {
    const char* name = n.getName();
    refuse(std::string("MathML '") + (name != nullptr ? name : "?") + "' " + why);
  }
};

// Cases that take a fixed number of operands check it before reading them, since the tree may hold
// any number.
Expr Translator::translate(const ASTNode& n) const {
  switch (n.getType()) {
    case AST_INTEGER: return {numberCode(static_cast<double>(n.getInteger()))};
    case AST_REAL:
    case AST_REAL_E:
    // getReal also works out mantissa and exponent, and numerator over denominator, so these forms
    // end as one literal.
    case AST_RATIONAL: return {numberCode(n.getReal())};
    case AST_CONSTANT_E: return {numberCode(std::exp(1.0))};
    case AST_CONSTANT_PI: return {numberCode(std::acos(-1.0))};
    case AST_CONSTANT_TRUE: return {"true", true};
    case AST_CONSTANT_FALSE: return {"false", true};
    case AST_NAME_AVOGADRO: return {numberCode(n.getReal())};
    case AST_NAME: return {symbolCode(n.getName())};
    // Every generated function that evaluates the model's math has the
    // model's time as `t`.
    case AST_NAME_TIME: return {"t"};
    case AST_FUNCTION_DELAY: refuse("delay() needs past states, which the generated model does not keep");
    case AST_FUNCTION_RATE_OF: return {rateOfNamed(n)};
    case AST_FUNCTION: return inlineCall(n);
    case AST_LAMBDA: refuse("a lambda outside a function definition is not supported");

    case AST_PLUS: return {fold(n, "+", "0.0")};
    case AST_TIMES: return {fold(n, "*", "1.0")};
    case AST_MINUS: return {minus(n)};
    // fold() would accept any number of operands; the check leaves exactly two, so the empty value
    // is not used here.
    case AST_DIVIDE: expectArguments(n, 2, "divide"); return {fold(n, "/", "1.0")};
    case AST_POWER:
    case AST_FUNCTION_POWER: return {power(n)};
    case AST_FUNCTION_ROOT: return {root(n)};
    case AST_FUNCTION_EXP: return {call(n, "math::exp")};
    case AST_FUNCTION_LN: return {call(n, "math::log")};
    case AST_FUNCTION_LOG: return {logarithm(n)};
    case AST_FUNCTION_ABS: return {call(n, "math::fabs")};
    case AST_FUNCTION_FLOOR: return {call(n, "math::floor")};
    case AST_FUNCTION_CEILING: return {call(n, "math::ceil")};
    // n! is gamma(n + 1): 4! becomes the gamma function at 5, which is 24.
    case AST_FUNCTION_FACTORIAL: expectArguments(n, 1, "factorial"); return {"math::tgamma((" + number(child(n, 0)) + " + 1.0))"};
    case AST_FUNCTION_SIN: return {call(n, "math::sin")};
    case AST_FUNCTION_COS: return {call(n, "math::cos")};
    case AST_FUNCTION_TAN: return {call(n, "math::tan")};
    case AST_FUNCTION_SEC: return {reciprocal(n, "math::cos")};
    case AST_FUNCTION_CSC: return {reciprocal(n, "math::sin")};
    case AST_FUNCTION_COT: return {reciprocal(n, "math::tan")};
    case AST_FUNCTION_SINH: return {call(n, "math::sinh")};
    case AST_FUNCTION_COSH: return {call(n, "math::cosh")};
    case AST_FUNCTION_TANH: return {call(n, "math::tanh")};
    case AST_FUNCTION_ARCSIN: return {call(n, "math::asin")};
    case AST_FUNCTION_ARCCOS: return {call(n, "math::acos")};
    case AST_FUNCTION_ARCTAN: return {call(n, "math::atan")};
    case AST_FUNCTION_ARCSINH: return {call(n, "math::asinh")};
    case AST_FUNCTION_ARCCOSH: return {call(n, "math::acosh")};
    case AST_FUNCTION_ARCTANH: return {call(n, "math::atanh")};
    case AST_FUNCTION_SECH: return {reciprocal(n, "math::cosh")};
    case AST_FUNCTION_CSCH: return {reciprocal(n, "math::sinh")};
    case AST_FUNCTION_COTH: return {reciprocal(n, "math::tanh")};
    case AST_FUNCTION_ARCSEC: return {ofReciprocal(n, "math::acos")};
    case AST_FUNCTION_ARCCSC: return {ofReciprocal(n, "math::asin")};
    case AST_FUNCTION_ARCCOT: return {ofReciprocal(n, "math::atan")};
    case AST_FUNCTION_ARCSECH: return {ofReciprocal(n, "math::acosh")};
    case AST_FUNCTION_ARCCSCH: return {ofReciprocal(n, "math::asinh")};
    case AST_FUNCTION_ARCCOTH: return {ofReciprocal(n, "math::atanh")};
    case AST_FUNCTION_REM: expectArguments(n, 2, "rem"); return {"math::fmod(" + number(child(n, 0)) + ", " + number(child(n, 1)) + ")"};
    case AST_FUNCTION_QUOTIENT:
      expectArguments(n, 2, "quotient");
      // Rounds toward zero, which agrees with fmod in rem: -7 by 2 gives quotient -3 and remainder
      // -1.
      return {"math::trunc((" + number(child(n, 0)) + " / " + number(child(n, 1)) + "))"};
    case AST_LOGICAL_IMPLIES:
      expectArguments(n, 2, "implies");
      return {"((!" + truth(child(n, 0)) + ") || " + truth(child(n, 1)) + ")", true};
    case AST_FUNCTION_MAX: return {extremum(n, "math::fmax")};
    case AST_FUNCTION_MIN: return {extremum(n, "math::fmin")};
    case AST_FUNCTION_PIECEWISE: return {piecewise(n)};

    case AST_LOGICAL_AND: return {foldTruth(n, "&&", "true"), true};
    case AST_LOGICAL_OR: return {foldTruth(n, "||", "false"), true};
    // On truth values != is exclusive or; folded over several operands it holds when an odd number
    // of them do.
    case AST_LOGICAL_XOR: return {foldTruth(n, "!=", "false"), true};
    case AST_LOGICAL_NOT: expectArguments(n, 1, "not"); return {"(!" + truth(child(n, 0)) + ")", true};
    case AST_RELATIONAL_EQ: return {relation(n, "=="), true};
    // Unlike the other relations this one does not chain, so exactly two operands are required.
    case AST_RELATIONAL_NEQ: expectArguments(n, 2, "neq"); return {relation(n, "!="), true};
    case AST_RELATIONAL_LT: return {relation(n, "<"), true};
    case AST_RELATIONAL_LEQ: return {relation(n, "<="), true};
    case AST_RELATIONAL_GT: return {relation(n, ">"), true};
    case AST_RELATIONAL_GEQ: return {relation(n, ">="), true};
    default: unsupported(n, "is not supported");
  }
}

}  // namespace

std::string numberCode(double value) {
  // NaN and the infinities have no literal in C++, so they are spelled through numeric_limits.
  if (std::isnan(value)) return "std::numeric_limits<double>::quiet_NaN()";
  if (std::isinf(value)) return value > 0 ? "std::numeric_limits<double>::infinity()" : "(-std::numeric_limits<double>::infinity())";
  std::string code = text::exactDecimal(value);
  // Without a point or exponent the text would be an integer literal, and 1 / 2 in the generated
  // code would be 0 instead of 0.5.
  if (code.find_first_of(".e") == std::string::npos) code += ".0";
  return value < 0 ? "(" + code + ")" : code;
}

std::string mathCode(const LIBSBML_CPP_NAMESPACE_QUALIFIER ASTNode& node, const SymbolCode& symbol, const SymbolCode& rateOf,
                     const std::string& where, const FunctionTable& functions) {
  // The result is always a number: math that is a relation at the top, such as a trigger, yields
  // 1.0 or 0.0.
  return Translator(symbol, rateOf, where, functions, 0).number(node);
}

}  // namespace sbml_import
