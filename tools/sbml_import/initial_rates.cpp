/*
 * Replaces rateOf() calls in initial assignments with ordinary math. For each assignment that has
 * one, a copy of its tree goes through StartRates, where writtenOut() finds the calls, rateOf()
 * turns each into a rate rule's math, a sum over reactions or zero, and the math brought in is
 * searched again. Trees are held by unique_ptr and handed over at each step, and a rate that
 * cannot be expressed throws a Refusal.
 */
#include "initial_rates.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sbml/SBMLTypes.h>

#include "ode_system.h"
#include "species_references.h"

namespace sbml_import {

namespace {

LIBSBML_CPP_NAMESPACE_USE

using Node = std::unique_ptr<ASTNode>;

Node number(double value) {
  Node n(new ASTNode(AST_REAL));
  n->setValue(value);
  return n;
}

Node name(const std::string& id) {
  Node n(new ASTNode(AST_NAME));
  n->setName(id.c_str());
  return n;
}

Node operation(ASTNodeType_t type, Node left, Node right) {
  Node n(new ASTNode(type));
  // addChild() takes ownership of the node, so the pointer has to be released or it would be freed
  // twice.
  n->addChild(left.release());
  n->addChild(right.release());
  return n;
}

// Keeps references to the model and to the element's name, so both must outlive the object.
class StartRates {
 public:
  StartRates(const Model& m, const std::string& element) : model(m), where(element) {}

  // `math` with every rateOf() in it written out.
  Node writtenOut(Node math, int depth) const {
    // Valid SBML has no cycles through rateOf (the consistency checks
    // refuse them); the bound stops one that slipped past.
    if (depth > 64) refuse("rateOf() is nested more than 64 deep");
    // The call itself may be the root, so callers must go on with the returned node, not the one
    // they passed in.
    if (math->getType() == AST_FUNCTION_RATE_OF) return rateOf(*math, depth);
    for (unsigned i = 0; i < math->getNumChildren(); ++i) {
      // The parent still owns its child, so the work is done on a copy; replaceChild() then
      // deletes the old child and takes over the new one. The depth stays the same here, because
      // it counts rates followed, not levels of the tree.
      Node child(math->getChild(i)->deepCopy());
      math->replaceChild(i, writtenOut(std::move(child), depth).release(), true);
    }
    return math;
  }

 private:
  const Model& model;
  const std::string& where;

  [[noreturn]] void refuse(const std::string& why) const { throw Refusal(where + " is refused: " + why); }

  Node rateOf(const ASTNode& call, int depth) const {
    if (call.getNumChildren() != 1 || call.getChild(0)->getType() != AST_NAME || call.getChild(0)->getName() == nullptr) {
      refuse("rateOf() takes the identifier of a variable");
    }
    const std::string id = call.getChild(0)->getName();
    const Rule* rule = model.getRule(id);
    // The rule's math may hold rateOf() itself, so it is written out in turn, one level deeper.
    if (rule != nullptr && rule->isRate() && rule->isSetMath()) return writtenOut(Node(rule->getMath()->deepCopy()), depth + 1);
    if (rule != nullptr) refuse("rateOf(" + id + ") would need the time derivative of its assignment rule");
    const Species* s = model.getSpecies(id);
    // This has to come after the rule check, since a boundary species may still change by a rate
    // rule. What remains without a rule, such as a parameter or compartment, does not change
    // continuously, so its rate is 0.
    if (s == nullptr || s->getConstant() || s->getBoundaryCondition()) return number(0.0);
    return speciesRate(*s, depth);
  }

  // The net rate of change of the species' amount over its reactions, with
  // its conversion factor, as a concentration where its value is one.
  Node speciesRate(const Species& s, int depth) const {
    // Stays null until the first reaction adds a term. A species consumed once by a reaction with
    // law v1 and produced twice by one with law v2 gives -1 * v1 + 2 * v2.
    Node sum;
    forEachReferenceTo(model, s.getId(), [&](const Reaction& reaction, unsigned, const SpeciesReference& ref, bool reactant) {
      Node term = operation(AST_TIMES, stoichiometry(ref, reactant), kineticLaw(reaction, depth));
      sum = sum ? operation(AST_PLUS, std::move(sum), std::move(term)) : std::move(term);
    });
    if (!sum) return number(0.0);
    const std::string factor = conversionFactorOf(model, s);
    if (!factor.empty()) sum = operation(AST_TIMES, name(factor), std::move(sum));
    const Compartment* c = model.getCompartment(s.getCompartment());
    // In these cases the species' value is an amount, or there is no size to divide by, so the sum
    // is already the rate wanted.
    if (s.getHasOnlySubstanceUnits() || c == nullptr || c->getSpatialDimensionsAsDouble() == 0.0) return sum;
    // Dividing the amount's rate by the size gives the concentration's rate only while the size is
    // fixed; otherwise a term with the size's own rate would be needed.
    if (!c->getConstant()) {
      refuse("rateOf(" + s.getId() + ") at the start would need the rate of its compartment's size");
    }
    return operation(AST_DIVIDE, std::move(sum), name(c->getId()));
  }

  Node stoichiometry(const SpeciesReference& ref, bool reactant) const {
    // A rule or initial assignment on the reference's id overrides the stoichiometry written in
    // the attribute, so that number can't be used.
    if (ref.isSetStoichiometryMath() ||
        (ref.isSetId() && (model.getRule(ref.getId()) != nullptr || model.getInitialAssignment(ref.getId()) != nullptr))) {
      refuse("rateOf(" + ref.getSpecies() + ") at the start reads a stoichiometry that math sets");
    }
    // A stoichiometry left unset counts as 1. Reactants are consumed, hence the sign: 2 becomes -2
    // for a reactant and stays 2 for a product.
    const double value = ref.isSetStoichiometry() ? ref.getStoichiometry() : 1.0;
    return number(reactant ? -value : value);
  }

  // The kinetic law's math with its local parameters' values in place (a
  // rateOf() of one is 0) and its own rateOf() written out.
  Node kineticLaw(const Reaction& reaction, int depth) const {
    const KineticLaw* law = reaction.getKineticLaw();
    if (law == nullptr || !law->isSetMath()) refuse("a reaction it reads has no kinetic law");
    std::set<std::string> locals;
    std::vector<std::pair<std::string, double>> values;
    // Level 3 keeps these in a list of local parameters of their own, earlier levels in the law's
    // plain parameter list.
    const unsigned count = law->getLevel() >= 3 ? law->getNumLocalParameters() : law->getNumParameters();
    for (unsigned i = 0; i < count; ++i) {
      const Parameter* p = law->getLevel() >= 3 ? law->getLocalParameter(i) : law->getParameter(i);
      locals.insert(p->getId());
      values.emplace_back(p->getId(), p->getValue());
    }
    // The local parameters' rates first, so that no other rateOf() reads
    // a local's value in place of its name.
    Node math = withLocalRatesZero(Node(law->getMath()->deepCopy()), locals);
    for (const auto& [id, value] : values) {
      // A law that consists of nothing but a local parameter is replaced as a whole; in any other
      // law the value is substituted inside the tree.
      if (math->getType() == AST_NAME && math->getName() != nullptr && id == math->getName()) {
        math = number(value);
      } else {
        const Node replacement = number(value);
        math->replaceArgument(id, replacement.get());
      }
    }
    // Other rates are written out only once the locals are gone. The math they bring in belongs to
    // the whole model, where a name such as k means the global k, and must not receive the value
    // of this law's local k.
    return writtenOut(std::move(math), depth + 1);
  }

  // A local parameter is constant within its law, so rateOf(k) of a local k becomes 0. A rateOf()
  // of anything else is left for writtenOut().
  static Node withLocalRatesZero(Node math, const std::set<std::string>& locals) {
    if (math->getType() == AST_FUNCTION_RATE_OF && math->getNumChildren() == 1 &&
        math->getChild(0)->getType() == AST_NAME && math->getChild(0)->getName() != nullptr &&
        locals.count(math->getChild(0)->getName()) > 0) {
      return number(0.0);
    }
    for (unsigned i = 0; i < math->getNumChildren(); ++i) {
      Node child(math->getChild(i)->deepCopy());
      math->replaceChild(i, withLocalRatesZero(std::move(child), locals).release(), true);
    }
    return math;
  }
};

bool readsRateOf(const ASTNode* n) {
  // An initial assignment without math arrives here as null and is then left alone.
  if (n == nullptr) return false;
  if (n->getType() == AST_FUNCTION_RATE_OF) return true;
  for (unsigned i = 0; i < n->getNumChildren(); ++i) {
    if (readsRateOf(n->getChild(i))) return true;
  }
  return false;
}

}  // namespace

void writeOutInitialRates(Model& model) {
  for (unsigned i = 0; i < model.getNumInitialAssignments(); ++i) {
    InitialAssignment& a = *model.getInitialAssignment(i);
    if (!readsRateOf(a.getMath())) continue;
    // Needs to be a named variable, because StartRates holds a reference to it.
    const std::string where = "initial assignment to '" + a.getSymbol() + "'";
    const Node math = StartRates(model, where).writtenOut(Node(a.getMath()->deepCopy()), 0);
    // setMath() stores its own copy, so the tree built here can be freed at the end of the pass.
    a.setMath(math.get());
  }
}

}  // namespace sbml_import
