/*
 * Writes the time derivative of a MathML tree as C++ text by walking the tree once from its root.
 * Each operator's method asks of() for the derivatives of its operands and the caller's ValueCode
 * for their values, then joins the pieces in parentheses. Names are settled by the caller's
 * rateOf. The text "0.0" marks a part that does not change, and the methods drop such terms, so
 * that the result holds only what matters.
 */
#include "time_derivative.h"

#include <vector>

#include "ode_system.h"

namespace sbml_import {

namespace {

LIBSBML_CPP_NAMESPACE_USE

const char* const zero = "0.0";

// Holds references to the caller's functions and element name, so an instance must not outlive
// them; timeDerivativeCode uses one as a temporary within a single call.
class Differentiator {
 public:
  Differentiator(const ValueCode& valueCode, const SymbolCode& rate, const std::string& element)
      : value(valueCode), rateOf(rate), where(element) {}

  // The recursion behind each rule. A zero is recognised by its exact text, so rateOf has to
  // answer "0.0" for a constant name: "0" would be kept as a term and, in a root's degree,
  // refused.
  std::string of(const ASTNode& n) const {
    switch (n.getType()) {
      case AST_INTEGER:
      case AST_REAL:
      case AST_REAL_E:
      case AST_RATIONAL:
      case AST_CONSTANT_E:
      case AST_CONSTANT_PI:
      case AST_NAME_AVOGADRO: return zero;
      case AST_NAME: return rateOf(n.getName() != nullptr ? n.getName() : "");
      case AST_NAME_TIME: return "1.0";
      case AST_PLUS: return sum(n);
      case AST_MINUS: return difference(n);
      case AST_TIMES: return product(n);
      case AST_DIVIDE: return quotient(n);
      case AST_POWER:
      case AST_FUNCTION_POWER: return power(n);
      // The rule for exp(a) is exp(a) * a', so exp(x) with rate dx gives (dx * math::exp(x));
      // ln(a) below gives a' / a.
      case AST_FUNCTION_EXP: return scaled(n, "math::exp(" + value(argument(n)) + ")", false);
      case AST_FUNCTION_LN: return scaled(n, value(argument(n)), true);
      case AST_FUNCTION_ROOT: return root(n);
      // refuse never returns, which is why no return follows the switch.
      default: refuse(n);
    }
  }

 private:
  const ValueCode& value;
  const SymbolCode& rateOf;
  const std::string& where;

  [[noreturn]] void refuse(const ASTNode& n) const {
    const char* name = n.getName();
    throw Refusal(where + " is refused: the time derivative of MathML '" + (name != nullptr ? name : "?") +
                  "' is not supported");
  }

  const ASTNode& argument(const ASTNode& n) const {
    if (n.getNumChildren() != 1) refuse(n);
    return *n.getChild(0);
  }

  // f(a)' = factor * a' (or a' / factor).
  std::string scaled(const ASTNode& n, const std::string& factor, bool divide) const {
    // An argument that does not change makes the whole term zero, whatever the factor.
    const std::string inner = of(argument(n));
    if (inner == zero) return zero;
    return "(" + inner + (divide ? " / " : " * ") + factor + ")";
  }

  std::string sum(const ASTNode& n) const {
    std::string code;
    for (unsigned i = 0; i < n.getNumChildren(); ++i) {
      const std::string term = of(*n.getChild(i));
      // Nests to the left and skips zeros: for a + 3 + b with rates da and db the result is (da +
      // db). A sum without operands gives "0.0".
      if (term != zero) code = code.empty() ? term : "(" + code + " + " + term + ")";
    }
    return code.empty() ? zero : code;
  }

  std::string difference(const ASTNode& n) const {
    // One child is a negation, two are a subtraction; other counts are refused.
    if (n.getNumChildren() == 1) {
      const std::string inner = of(*n.getChild(0));
      return inner == zero ? zero : "(-" + inner + ")";
    }
    if (n.getNumChildren() != 2) refuse(n);
    const std::string left = of(*n.getChild(0));
    const std::string right = of(*n.getChild(1));
    // Also covers two unchanging operands, where left is itself "0.0".
    if (right == zero) return left;
    return left == zero ? "(-" + right + ")" : "(" + left + " - " + right + ")";
  }

  // (a b c)' = a' b c + a b' c + a b c'.
  std::string product(const ASTNode& n) const {
    std::vector<std::string> values;
    for (unsigned i = 0; i < n.getNumChildren(); ++i) values.push_back(value(*n.getChild(i)));
    std::string code;
    for (unsigned i = 0; i < n.getNumChildren(); ++i) {
      std::string term = of(*n.getChild(i));
      if (term == zero) continue;
      // Multiplies the factor's derivative by the values of the other factors. For k * x with k
      // constant, the first factor is skipped and the second gives (dx * k).
      for (unsigned k = 0; k < n.getNumChildren(); ++k) {
        if (k != i) term = "(" + term + " * " + values[k] + ")";
      }
      code = code.empty() ? term : "(" + code + " + " + term + ")";
    }
    return code.empty() ? zero : code;
  }

  // The values of an operator's two operands, and their derivatives.
  struct Operands {
    std::string a, b, da, db;
  };
  Operands operands(const ASTNode& n) const {
    // The binary rules read exactly two children, so this check comes before the children are
    // touched.
    if (n.getNumChildren() != 2) refuse(n);
    return {value(*n.getChild(0)), value(*n.getChild(1)), of(*n.getChild(0)), of(*n.getChild(1))};
  }

  // (a / b)' = a' / b - a b' / b^2.
  std::string quotient(const ASTNode& n) const {
    const auto [a, b, da, db] = operands(n);
    const std::string first = da == zero ? "" : "(" + da + " / " + b + ")";
    // With a constant divisor only a' / b is left: x / V gives (dx / V). With a constant numerator
    // instead, the result is the negated second term alone.
    if (db == zero) return first.empty() ? zero : first;
    const std::string second = "((" + a + " * " + db + ") / (" + b + " * " + b + "))";
    return first.empty() ? "(-" + second + ")" : "(" + first + " - " + second + ")";
  }

  // sqrt(a)' = a' / (2 sqrt(a)); the root of degree n of a, a^(1/n), for
  // a degree that does not change: (1/n) a^(1/n - 1) a'.
  std::string root(const ASTNode& n) const {
    if (n.getNumChildren() == 1) return scaled(n, "(2.0 * math::sqrt(" + value(*n.getChild(0)) + "))", true);
    // With two children the first is the degree and the second is what the root is taken of. The
    // rule holds only for a fixed degree, so a changing one is refused.
    if (n.getNumChildren() != 2 || of(*n.getChild(0)) != zero) refuse(n);
    const std::string da = of(*n.getChild(1));
    if (da == zero) return zero;
    // The 1.0 keeps the division in floating point, where 1 / 3 would be 0. For degree 3 at a = 8
    // the factor is 1/3 * 8^(-2/3) = 1/12.
    const std::string inverse = "(1.0 / " + value(*n.getChild(0)) + ")";
    return "((" + inverse + " * math::pow(" + value(*n.getChild(1)) + ", (" + inverse + " - 1.0))) * " + da + ")";
  }

  // (a^e)' = e a^(e-1) a' for an exponent that does not change, and
  // a^e (e' ln a + e a' / a) for one that does.
  std::string power(const ASTNode& n) const {
    const auto [a, e, da, de] = operands(n);
    // The short form needs no logarithm, so a constant exponent works for a negative base too: x^2
    // at x = -3 gives 2 * (-3)^1 * dx = -6 dx.
    if (de == zero) {
      return da == zero ? zero : "((" + e + " * math::pow(" + a + ", (" + e + " - 1.0))) * " + da + ")";
    }
    // The general form takes ln a and divides by a, so it needs a positive base when the generated
    // code runs. For 2^x only the logarithm part remains: pow(2, x) * (dx * log(2)).
    std::string rate = "(" + de + " * math::log(" + a + "))";
    if (da != zero) rate = "(" + rate + " + ((" + e + " * " + da + ") / " + a + "))";
    return "(math::pow(" + a + ", " + e + ") * " + rate + ")";
  }
};

}  // namespace

std::string timeDerivativeCode(const ASTNode& math, const ValueCode& value, const SymbolCode& rateOf,
                               const std::string& where) {
  return Differentiator(value, rateOf, where).of(math);
}

}  // namespace sbml_import
