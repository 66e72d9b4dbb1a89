#include "sbml_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sbml/SBMLTransforms.h>
#include <sbml/SBMLTypes.h>
#include <sbml/conversion/ConversionProperties.h>
#include <sbml/extension/SBasePlugin.h>

#include "code_names.h"
#include "definition_order.h"
#include "initial_rates.h"
#include "math_code.h"
#include "model_index.h"
#include "species_references.h"
#include "time_derivative.h"
#include "xml_depth.h"

namespace sbml_import {

namespace {

LIBSBML_CPP_NAMESPACE_USE

std::string quoted(const std::string& id) { return "'" + id + "'"; }

[[noreturn]] void refuse(const std::string& element, const std::string& why) {
  throw Refusal(element + " is refused: " + why);
}

// "event 'e1'", or "event 2" for one without an id.
std::string elementName(const char* kind, const SBase& element, unsigned position) {
  return std::string(kind) + " " + (element.isSetId() ? quoted(element.getId()) : std::to_string(position + 1));
}

// libSBML's long message without its reference to the SBML documents, on one line.
std::string oneLine(std::string message) {
  const std::size_t reference = message.find("Reference:");
  if (reference != std::string::npos) message.erase(reference);
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!message.empty() && message.back() == ' ') message.pop_back();
  return message;
}

void refuseErrors(SBMLDocument& document, unsigned count, const std::string& what) {
  for (unsigned i = 0; i < count; ++i) {
    const SBMLError* e = document.getError(i);
    if (e->isError() || e->isFatal()) {
      throw Refusal(what + " (line " + std::to_string(e->getLine()) + "): " + oneLine(e->getMessage()));
    }
  }
}

bool isSpeciesReferenceId(const Model& model, const std::string& id) {
  for (unsigned r = 0; r < model.getNumReactions(); ++r) {
    const Reaction& reaction = *model.getReaction(r);
    for (const ListOfSpeciesReferences* list : {reaction.getListOfReactants(), reaction.getListOfProducts()}) {
      for (unsigned k = 0; k < list->size(); ++k) {
        if (list->get(k)->isSetId() && list->get(k)->getId() == id) return true;
      }
    }
  }
  return false;
}

std::unique_ptr<SBMLDocument> checkedDocument(std::unique_ptr<SBMLDocument> document) {
  refuseErrors(*document, document->getNumErrors(), "the file is not valid SBML");
  if (document->getModel() == nullptr) throw Refusal("the file holds no model");
  if (document->getLevel() != 2 && document->getLevel() != 3) {
    refuse("SBML Level " + std::to_string(document->getLevel()), "only Levels 2 and 3 are supported");
  }
  // Hierarchical models become one flat model, by libSBML's own flattening.
  if (document->getLevel() == 3 && document->isPackageEnabled("comp")) {
    ConversionProperties properties;
    properties.addOption("flatten comp", true);
    properties.addOption("leavePorts", false);
    if (document->convert(properties) != LIBSBML_OPERATION_SUCCESS) {
      refuseErrors(*document, document->getNumErrors(), "the hierarchical model could not be flattened");
      throw Refusal("the hierarchical model could not be flattened");
    }
  }
  // A package the file marks as required changes the model's meaning; the
  // others (layout, render) only add pictures. Level 3 Version 2's extended
  // math is core math, which libSBML keeps as a package of its own.
  for (unsigned i = 0; document->getLevel() == 3 && i < document->getNumPlugins(); ++i) {
    const std::string package = document->getPlugin(i)->getPackageName();
    if (package == "l3v2extendedmath") continue;
    if (document->isPackageEnabled(package) && document->getPackageRequired(package)) {
      refuse("package " + quoted(package), "only SBML core is supported");
    }
  }
  // Units are the modeller's business; structure, identifiers and math must hold.
  document->setConsistencyChecks(LIBSBML_CAT_UNITS_CONSISTENCY, false);
  document->setConsistencyChecks(LIBSBML_CAT_MODELING_PRACTICE, false);
  document->setConsistencyChecks(LIBSBML_CAT_SBO_CONSISTENCY, false);
  refuseErrors(*document, document->checkConsistency(), "the model is not consistent SBML");
  // Level 3 Version 2 lets rules and initial assignments go without math:
  // they are to be ignored.
  Model& model = *document->getModel();
  for (unsigned i = model.getNumRules(); i-- > 0;) {
    if (!model.getRule(i)->isSetMath()) delete model.removeRule(i);
  }
  for (unsigned i = model.getNumInitialAssignments(); i-- > 0;) {
    if (!model.getInitialAssignment(i)->isSetMath()) delete model.removeInitialAssignment(i);
  }
  return document;
}

bool isRuleTarget(const Model& model, const std::string& id, int type) {
  const Rule* rule = model.getRule(id);
  return rule != nullptr && rule->getTypeCode() == type;
}

void namesIn(const ASTNode* n, std::set<std::string>& names);
bool readsTime(const ASTNode* n);

// Math whose value cannot change in time: it reads no time and only
// constant parameters, compartments and species.
bool constantInTime(const Model& model, const ASTNode* math) {
  if (readsTime(math)) return false;
  std::set<std::string> names;
  namesIn(math, names);
  for (const std::string& id : names) {
    const Parameter* p = model.getParameter(id);
    const Compartment* c = model.getCompartment(id);
    const Species* s = model.getSpecies(id);
    const bool constant = (p != nullptr && p->getConstant()) || (c != nullptr && c->getConstant()) ||
                          (s != nullptr && s->getConstant());
    if (!constant) return false;
  }
  return true;
}

// The ids `math` reads, directly or through the assignment rules of what it
// reads.
std::set<std::string> namesReadThroughRules(const Model& model, const ASTNode* math) {
  std::set<std::string> names;
  namesIn(math, names);
  std::vector<std::string> open(names.begin(), names.end());
  while (!open.empty()) {
    const std::string id = open.back();
    open.pop_back();
    const Rule* rule = model.getRule(id);
    if (rule == nullptr || !rule->isAssignment()) continue;
    std::set<std::string> read;
    namesIn(rule->getMath(), read);
    for (const std::string& r : read) {
      if (names.insert(r).second) open.push_back(r);
    }
  }
  return names;
}

// What no generated right-hand side can honour, refused before anything is
// converted so that the message names the element as the file has it.
void refuseUnsupported(const Model& model) {
  for (unsigned i = 0; i < model.getNumRules(); ++i) {
    const Rule& rule = *model.getRule(i);
    if (rule.isAlgebraic()) refuse("algebraic rule " + std::to_string(i + 1), "algebraic rules need a DAE solver");

  }
  for (unsigned i = 0; i < model.getNumReactions(); ++i) {
    const Reaction& r = *model.getReaction(i);
    const std::string name = elementName("reaction", r, i);
    if (r.isSetFast() && r.getFast()) refuse(name, "fast reactions need an algebraic solver");
    if (!r.isSetKineticLaw() || !r.getKineticLaw()->isSetMath()) refuse(name, "it has no kinetic law");
    for (const ListOfSpeciesReferences* list : {r.getListOfReactants(), r.getListOfProducts()}) {
      for (unsigned k = 0; k < list->size(); ++k) {
        const auto& ref = static_cast<const SpeciesReference&>(*list->get(k));
        if (ref.isSetStoichiometryMath() && !ref.getStoichiometryMath()->isSetMath()) {
          refuse(name, "a stoichiometryMath has no math");
        }
      }
    }
  }
  for (unsigned i = 0; i < model.getNumCompartments(); ++i) {
    const Compartment& c = *model.getCompartment(i);
    const bool point = c.getSpatialDimensionsAsDouble() == 0.0;
    if (!point && !c.isSetSize() && model.getInitialAssignment(c.getId()) == nullptr &&
        !isRuleTarget(model, c.getId(), SBML_ASSIGNMENT_RULE)) {
      refuse("compartment " + quoted(c.getId()), "it has no size");
    }
  }
}

void convert(SBMLDocument& document, const char* option, const std::string& what) {
  ConversionProperties properties;
  properties.addOption(option, true);
  if (document.convert(properties) != LIBSBML_OPERATION_SUCCESS) {
    refuseErrors(document, document.getNumErrors(), what);
    throw Refusal(what);
  }
}

// Initial assignments evaluated into the values they set, assignment rules
// sorted so each reads only earlier ones. (Function calls are inlined as the
// math is translated.)
void simplify(SBMLDocument& document) {
  if (document.getModel()->getNumInitialAssignments() > 0) {
    convert(document, "expandInitialAssignments", "initial assignments could not be evaluated");
    const Model& model = *document.getModel();
    if (model.getNumInitialAssignments() > 0) {
      refuse("initial assignment to " + quoted(model.getInitialAssignment(0)->getSymbol()),
             "its value could not be computed from the model's values");
    }
  }
  if (document.getModel()->getNumRules() > 1) {
    convert(document, "sortRules", "assignment rules depend on each other in a cycle");
  }
}

// hasOnlySubstanceUnits false: the species' value, in math and in the
// state vector, is its concentration, amount / compartment size, except in
// a compartment of dimension 0, which has no size: there it is the amount.
bool valueIsConcentration(const Model& model, const Species& s) {
  const Compartment* c = model.getCompartment(s.getCompartment());
  return !s.getHasOnlySubstanceUnits() && (c == nullptr || c->getSpatialDimensionsAsDouble() != 0.0);
}

// The model's initial assignments as the file has them (libSBML's
// evaluation replaces them by numbers, which become the default data), and
// the species whose initial value, given in the other unit than their state,
// follows from a compartment size that an initial assignment defines.
struct InitialMath {
  std::vector<std::pair<std::string, std::unique_ptr<ASTNode>>> assignments;
  struct Conversion {
    std::string species;
    std::string compartment;
    double given = 0.0;
    bool givenAsAmount = true;
  };
  std::vector<Conversion> conversions;
};

// The ids a math expression reads.
void namesIn(const ASTNode* n, std::set<std::string>& names) {
  if (n == nullptr) return;
  if (n->getType() == AST_NAME && n->getName() != nullptr) names.insert(n->getName());
  for (unsigned i = 0; i < n->getNumChildren(); ++i) namesIn(n->getChild(i), names);
}

bool readsTime(const ASTNode* n) {
  if (n == nullptr) return false;
  if (n->getType() == AST_NAME_TIME) return true;
  for (unsigned i = 0; i < n->getNumChildren(); ++i) {
    if (readsTime(n->getChild(i))) return true;
  }
  return false;
}

// Kept as libSBML evaluates them, once: assignments without math (which
// Level 3 Version 2 ignores) and assignments to stoichiometries, which the
// generated code holds as numbers. The others are recomputed at the start
// of each run, at time 0, where the model's time starts (reaction rates
// and the rules they read are computed there too).
InitialMath initialMath(const Model& model) {
  InitialMath initial;
  for (unsigned i = 0; i < model.getNumInitialAssignments(); ++i) {
    const InitialAssignment& a = *model.getInitialAssignment(i);
    if (!a.isSetMath() || isSpeciesReferenceId(model, a.getSymbol())) continue;
    initial.assignments.emplace_back(a.getSymbol(), std::unique_ptr<ASTNode>(a.getMath()->deepCopy()));
  }
  for (unsigned i = 0; i < model.getNumSpecies(); ++i) {
    const Species& s = *model.getSpecies(i);
    const bool sizeFromMath = model.getInitialAssignment(s.getCompartment()) != nullptr ||
                              isRuleTarget(model, s.getCompartment(), SBML_ASSIGNMENT_RULE);
    if (model.getInitialAssignment(s.getId()) != nullptr || !sizeFromMath) continue;
    const bool concentration = valueIsConcentration(model, s);
    if (concentration && s.isSetInitialAmount()) {
      initial.conversions.push_back({s.getId(), s.getCompartment(), s.getInitialAmount(), true});
    } else if (!concentration && s.isSetInitialConcentration()) {
      initial.conversions.push_back({s.getId(), s.getCompartment(), s.getInitialConcentration(), false});
    }
  }
  return initial;
}

// Builds the system: which id is a state, a parameter or a definition, and
// the code of every definition and derivative.
class Builder {
 public:
  Builder(const Model& m, const InitialMath& values) : model(m), elements(m), initial(values) {
    for (unsigned i = 0; i < model.getNumFunctionDefinitions(); ++i) {
      const FunctionDefinition& f = *model.getFunctionDefinition(i);
      if (f.isSetMath()) functions[f.getId()] = f.getMath();
    }
    for (unsigned i = 0; i < model.getNumEvents(); ++i) {
      const Event& event = *model.getEvent(i);
      for (unsigned k = 0; k < event.getNumEventAssignments(); ++k) {
        if (event.getEventAssignment(k)->isSetMath()) eventTargets.insert(event.getEventAssignment(k)->getVariable());
      }
    }
  }

  OdeSystem build() {
    system.modelId = model.isSetId() ? model.getId() : "";
    classifyQuantities();
    nameReactionRates();
    defineAssignmentRules();
    defineReactionRates();
    writeDerivatives();
    defineEvents();
    defineRatesRead();
    orderDefinitions(system.definitions);
    defineInitialValues();
    defineObservables();
    system.valueCode = global;
    for (unsigned i = 0; i < model.getNumSpecies(); ++i) {
      const Species& s = *model.getSpecies(i);
      system.species[s.getId()] = {s.getCompartment(), inConcentration(s)};
    }
    return std::move(system);
  }

 private:
  const Model& model;
  const ModelIndex elements;  // the model's elements by id
  const InitialMath& initial;
  OdeSystem system;
  std::map<std::string, std::string> paramDescription;  // id -> its description, once the parameters are final
  std::map<std::string, std::string> global;  // SBML id -> C++ code
  std::map<std::string, std::string> local;   // the current reaction's local parameters
  FunctionTable functions;
  std::vector<std::string> reactionRate;      // local of each reaction's rate
  std::size_t firstLocalParam = 0;            // local parameters follow the global values
  std::set<std::string> eventTargets;         // what events assign: states, whatever else they are

  bool changedByEvents(const std::string& id) const { return eventTargets.count(id) > 0; }
  // A state: a compartment size or a parameter that a rate rule or an event changes.
  bool changes(const std::string& id) const { return isRuleTarget(model, id, SBML_RATE_RULE) || changedByEvents(id); }
  // A compartment's size changes in time: a state, or set by an assignment
  // rule whose math changes.
  bool sizeChanges(const std::string& id) const {
    const Rule* rule = model.getRule(id);
    return changes(id) || (rule != nullptr && rule->isAssignment() && !constantInTime(model, rule->getMath()));
  }

  std::string symbol(const std::string& id) const {
    const auto l = local.find(id);
    if (l != local.end()) return l->second;
    const auto g = global.find(id);
    if (g != global.end()) return g->second;
    throw Refusal("the symbol " + quoted(id) + " is refused: it names nothing the model defines a value for");
  }

  std::string code(const ASTNode* math, const std::string& where) const {
    if (math == nullptr) refuse(where, "it has no math");
    return mathCode(
        *math, [this](const std::string& id) { return symbol(id); },
        [this, &where](const std::string& id) { return rateOfCode(id, where); }, where, functions);
  }

  // rateOf(id): a state's rate of change is its derivative, which the code
  // names r<i> (defined where read, see defineRatesRead); what the model
  // keeps fixed in time changes at rate 0: local and constant parameters,
  // constant compartments and species, and the values assignment rules give
  // by constant math.
  std::string rateOfCode(const std::string& id, const std::string& where) const {
    if (local.count(id) > 0) return "0.0";
    const std::string value = symbol(id);
    if (value.rfind("x(", 0) == 0) return "r" + value.substr(2, value.size() - 3);
    const Rule* rule = model.getRule(id);
    if (rule != nullptr && rule->isAssignment() && !constantInTime(model, rule->getMath())) {
      refuse(where, "rateOf(" + id + ") would need the time derivative of the assignment rule for " + quoted(id));
    }
    if (model.getReaction(id) != nullptr) refuse(where, "rateOf() of the reaction " + quoted(id) + " names no variable");
    return "0.0";
  }

  // Each state's rate that some math reads (r<i>) becomes a definition, its
  // derivative's code, and the derivative reads it.
  void defineRatesRead() {
    std::set<std::string> read;
    auto collect = [&read](const std::string& code) {
      for (const std::string& name : namesInCode(code)) {
        if (name.size() > 1 && name[0] == 'r' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
          read.insert(name);
        }
      }
    };
    for (const Definition& d : system.definitions) collect(d.code);
    for (const std::string& d : system.derivatives) collect(d);
    for (const EventCode& e : system.events) {
      for (const std::string* code : {&e.trigger, &e.delay, &e.priority}) collect(*code);
      for (const std::string& value : e.values) collect(value);
    }
    for (const auto& a : initial.assignments) collect(code(a.second.get(), "initial assignment to " + quoted(a.first)));
    for (std::size_t i = 0; i < system.states.size(); ++i) {
      const std::string rate = "r" + std::to_string(i + 1);
      if (read.count(rate) == 0) continue;
      const std::string& id = system.states[i].id;
      system.definitions.push_back({rate, "rate of change of " + quoted(id), system.derivatives[i]});
      system.derivatives[i] = rate;
    }
  }

  void addState(const std::string& id, const std::string& description, double value) {
    system.states.push_back({id, description, value});
    global[id] = "x(" + std::to_string(system.states.size()) + ")";
  }

  void addParam(const std::string& id, const std::string& description, double value) {
    system.params.push_back({id, description, value});
    global[id] = "p(" + std::to_string(system.params.size()) + ")";
  }

  static std::string named(const SBase& element) {
    return element.isSetName() ? " " + quoted(element.getName()) : std::string();
  }

  double compartmentSize(const Species& s) const {
    const Compartment* c = model.getCompartment(s.getCompartment());
    if (c == nullptr) refuse("species " + quoted(s.getId()), "its compartment does not exist");
    return c->getSize();
  }

  // hasOnlySubstanceUnits false: the species' value, in math and in the
  // state vector, is its concentration, amount / compartment size.
  bool inConcentration(const Species& s) const { return valueIsConcentration(model, s); }

  bool assignedInitially(const std::string& id) const {
    return std::any_of(initial.assignments.begin(), initial.assignments.end(),
                       [&id](const auto& a) { return a.first == id; });
  }

  double initialValue(const Species& s) const {
    const std::string name = "species " + quoted(s.getId());
    if (inConcentration(s)) {
      const Compartment* c = model.getCompartment(s.getCompartment());
      if (c->getSpatialDimensionsAsDouble() == 0) {
        refuse(name, "a concentration in a compartment of dimension 0 is undefined");
      }
      if (s.isSetInitialConcentration()) return s.getInitialConcentration();
      if (s.isSetInitialAmount()) return s.getInitialAmount() / compartmentSize(s);
    } else {
      if (s.isSetInitialAmount()) return s.getInitialAmount();
      // libSBML stores the value an initial assignment gives a species
      // without only substance units as its initial concentration; in a
      // compartment of dimension 0, which has no size, that value is the
      // amount.
      if (s.isSetInitialConcentration() && !s.getHasOnlySubstanceUnits() && assignedInitially(s.getId())) {
        return s.getInitialConcentration();
      }
      if (s.isSetInitialConcentration()) return s.getInitialConcentration() * compartmentSize(s);
    }
    if (isRuleTarget(model, s.getId(), SBML_ASSIGNMENT_RULE)) return 0.0;
    refuse(name, "it has no initial value");
  }

  double parameterValue(const Parameter& p, const std::string& name) const {
    if (!p.isSetValue()) refuse(name, "it has no value");
    return p.getValue();
  }

  void classifyQuantities() {
    for (unsigned i = 0; i < model.getNumCompartments(); ++i) {
      const Compartment& c = *model.getCompartment(i);
      // One of dimension 0 has no size for the math to read; one with a
      // rate rule is a state.
      if (c.getSpatialDimensionsAsDouble() == 0.0 && !c.isSetSize()) continue;
      if (changes(c.getId()) || isRuleTarget(model, c.getId(), SBML_ASSIGNMENT_RULE)) continue;
      addParam(c.getId(), "size of compartment" + named(c), c.getSize());
    }
    for (unsigned i = 0; i < model.getNumParameters(); ++i) {
      const Parameter& p = *model.getParameter(i);
      if (model.getRule(p.getId()) != nullptr || changedByEvents(p.getId())) continue;
      addParam(p.getId(), "parameter" + named(p), parameterValue(p, "parameter " + quoted(p.getId())));
    }
    for (unsigned i = 0; i < model.getNumSpecies(); ++i) {
      const Species& s = *model.getSpecies(i);
      if (!s.getConstant()) continue;
      if (inConcentration(s) && sizeChanges(s.getCompartment())) {
        refuse("constant species " + quoted(s.getId()),
               "its compartment's size changes, which would change its amount or its concentration");
      }
      addParam(s.getId(), "constant species" + named(s) + unitsOf(s), initialValue(s));
    }
    // A species reference's id names its stoichiometry: a number, or the
    // assignment rule's value that defines it.
    for (unsigned r = 0; r < model.getNumReactions(); ++r) {
      const Reaction& reaction = *model.getReaction(r);
      for (const ListOfSpeciesReferences* list : {reaction.getListOfReactants(), reaction.getListOfProducts()}) {
        for (unsigned k = 0; k < list->size(); ++k) {
          const auto& ref = static_cast<const SpeciesReference&>(*list->get(k));
          if (!ref.isSetId() || ref.isSetStoichiometryMath() || model.getRule(ref.getId()) != nullptr ||
              changedByEvents(ref.getId())) {
            continue;
          }
          global[ref.getId()] = numberCode(stoichiometryOf(ref, reaction, r));
        }
      }
    }
    firstLocalParam = system.params.size();
    for (unsigned r = 0; r < model.getNumReactions(); ++r) {
      const Reaction& reaction = *model.getReaction(r);
      for (const Parameter* p : localParameters(*reaction.getKineticLaw())) {
        const std::string id = reaction.getId() + "." + p->getId();
        system.params.push_back({id, "local parameter of reaction " + quoted(reaction.getId()),
                                 parameterValue(*p, "local parameter " + quoted(id))});
      }
    }
    for (unsigned i = 0; i < model.getNumSpecies(); ++i) {
      const Species& s = *model.getSpecies(i);
      if (s.getConstant() || isRuleTarget(model, s.getId(), SBML_ASSIGNMENT_RULE)) continue;
      const std::string kind = s.getBoundaryCondition() ? "boundary species" : "species";
      addState(s.getId(), kind + named(s) + unitsOf(s), initialValue(s));
    }
    for (unsigned i = 0; i < model.getNumParameters(); ++i) {
      const Parameter& p = *model.getParameter(i);
      if (isRuleTarget(model, p.getId(), SBML_ASSIGNMENT_RULE) || !changes(p.getId())) continue;
      addState(p.getId(), "parameter" + named(p) + changedHow(p.getId()), parameterValue(p, "parameter " + quoted(p.getId())));
    }
    for (unsigned i = 0; i < model.getNumCompartments(); ++i) {
      const Compartment& c = *model.getCompartment(i);
      if (changes(c.getId())) addState(c.getId(), "size of compartment" + named(c) + changedHow(c.getId()), c.getSize());
    }
    for (unsigned r = 0; r < model.getNumReactions(); ++r) {
      const Reaction& reaction = *model.getReaction(r);
      for (const ListOfSpeciesReferences* list : {reaction.getListOfReactants(), reaction.getListOfProducts()}) {
        for (unsigned k = 0; k < list->size(); ++k) {
          const auto& ref = static_cast<const SpeciesReference&>(*list->get(k));
          if (!ref.isSetId() || !changes(ref.getId())) continue;
          addState(ref.getId(), "stoichiometry of " + quoted(ref.getSpecies()) + " in " + elementName("reaction", reaction, r) +
                                    changedHow(ref.getId()),
                   stoichiometryOf(ref, reaction, r));
        }
      }
    }
  }

  std::string changedHow(const std::string& id) const {
    return isRuleTarget(model, id, SBML_RATE_RULE) ? " with a rate rule" : " changed by events";
  }

  std::string unitsOf(const Species& s) const {
    return std::string(inConcentration(s) ? " (concentration" : " (amount") + " in compartment " +
           quoted(s.getCompartment()) + ")";
  }

  static std::vector<const Parameter*> localParameters(const KineticLaw& law) {
    std::vector<const Parameter*> list;
    if (law.getLevel() >= 3) {
      for (unsigned i = 0; i < law.getNumLocalParameters(); ++i) list.push_back(law.getLocalParameter(i));
    } else {
      for (unsigned i = 0; i < law.getNumParameters(); ++i) list.push_back(law.getParameter(i));
    }
    return list;
  }

  void addDefinition(const std::string& id, const std::string& localName, const std::string& comment,
                     const std::string& expression) {
    system.definitions.push_back({localName, comment, expression});
    if (!id.empty()) global[id] = localName;
  }

  void defineAssignmentRules() {
    int count = 0;
    for (unsigned i = 0; i < model.getNumRules(); ++i) {
      const Rule& rule = *model.getRule(i);
      if (!rule.isAssignment()) continue;
      const std::string where = "assignment rule for " + quoted(rule.getVariable());
      addDefinition(rule.getVariable(), "a" + std::to_string(++count), where, code(rule.getMath(), where));
    }
  }

  // A reaction's id names its rate, for any math (rules may read rates and
  // rates rules; orderDefinitions puts them in an order that computes them).
  void nameReactionRates() {
    for (unsigned r = 0; r < model.getNumReactions(); ++r) {
      const Reaction& reaction = *model.getReaction(r);
      reactionRate.push_back("v" + std::to_string(r + 1));
      if (reaction.isSetId() && global.count(reaction.getId()) == 0) global[reaction.getId()] = reactionRate[r];
    }
  }

  void defineReactionRates() {
    std::size_t next = firstLocalParam;
    for (unsigned r = 0; r < model.getNumReactions(); ++r) {
      const Reaction& reaction = *model.getReaction(r);
      local.clear();
      for (const Parameter* p : localParameters(*reaction.getKineticLaw())) {
        local[p->getId()] = "p(" + std::to_string(++next) + ")";
      }
      const std::string where = "kinetic law of " + elementName("reaction", reaction, r);
      addDefinition("", reactionRate[r], "rate of " + elementName("reaction", reaction, r),
                    code(reaction.getKineticLaw()->getMath(), where));
    }
    local.clear();
  }

  // What is `id`, for the observables' descriptions.
  std::string observableDescription(const std::string& id) const {
    const auto param = paramDescription.find(id);
    if (param != paramDescription.end()) return param->second;
    const std::string by = isRuleTarget(model, id, SBML_ASSIGNMENT_RULE) ? " set by an assignment rule" : "";
    if (const Compartment* c = elements.compartment(id)) return "size of compartment" + named(*c) + by;
    if (const Species* s = elements.species(id)) return "species" + named(*s) + unitsOf(*s) + by;
    if (const Parameter* p = elements.parameter(id)) return "parameter" + named(*p) + by;
    if (const Reaction* r = elements.reaction(id)) return "rate of reaction" + named(*r);
    return "stoichiometry of species reference " + quoted(id) + by;
  }

  // Every value the math can name that is not a state, in the order the
  // model declares it; what no list holds (none so far) follows by id.
  void defineObservables() {
    for (const Quantity& q : system.params) paramDescription.emplace(q.id, q.description);
    std::vector<std::string> ids;
    for (unsigned i = 0; i < model.getNumCompartments(); ++i) ids.push_back(model.getCompartment(i)->getId());
    for (unsigned i = 0; i < model.getNumSpecies(); ++i) ids.push_back(model.getSpecies(i)->getId());
    for (unsigned i = 0; i < model.getNumParameters(); ++i) ids.push_back(model.getParameter(i)->getId());
    for (unsigned i = 0; i < model.getNumReactions(); ++i) ids.push_back(model.getReaction(i)->getId());
    for (const auto& entry : global) ids.push_back(entry.first);
    std::set<std::string> placed;
    for (const std::string& id : ids) {
      const auto g = global.find(id);
      if (g == global.end() || g->second.rfind("x(", 0) == 0 || !placed.insert(id).second) continue;
      system.observables.push_back({id, observableDescription(id), g->second});
    }
  }

  double stoichiometryOf(const SpeciesReference& ref, const Reaction& reaction, unsigned r) const {
    // Level 2 defaults a missing stoichiometry to 1; Level 3 has no default.
    if ((ref.getLevel() >= 3 && !ref.isSetStoichiometry()) || std::isnan(ref.getStoichiometry())) {
      refuse("species reference to " + quoted(ref.getSpecies()) + " in " + elementName("reaction", reaction, r),
             "its stoichiometry is not set");
    }
    return ref.getStoichiometry();
  }

  // The stoichiometry as the code reads it: its stoichiometryMath, the
  // value of its id's rule (or the state a rate rule or events change), or
  // its number.
  std::string stoichiometryCode(const SpeciesReference& ref, const Reaction& reaction, unsigned r) const {
    const std::string where = "species reference to " + quoted(ref.getSpecies()) + " in " + elementName("reaction", reaction, r);
    if (ref.isSetStoichiometryMath()) return code(ref.getStoichiometryMath()->getMath(), "stoichiometryMath of " + where);
    if (ref.isSetId() && (model.getRule(ref.getId()) != nullptr || changedByEvents(ref.getId()))) return symbol(ref.getId());
    return numberCode(stoichiometryOf(ref, reaction, r));
  }

  // The species' net rate of change of amount: each reaction's stoichiometry
  // times its rate, reactants negative, in the order the reactions stand.
  std::string amountRate(const Species& s) const {
    std::string sum;
    for (const ModelIndex::Term& t : elements.termsOf(s.getId())) {
      const std::string coefficient = stoichiometryCode(*t.reference, *model.getReaction(t.reaction), t.reaction);
      const std::string term =
          coefficient == "1.0" ? reactionRate[t.reaction] : "(" + coefficient + " * " + reactionRate[t.reaction] + ")";
      if (sum.empty()) {
        sum = t.reactant ? "(-" + term + ")" : term;
      } else {
        sum = "(" + sum + (t.reactant ? " - " : " + ") + term + ")";
      }
    }
    return sum;
  }

  // dV/dt of a compartment whose size changes continuously: its rate rule,
  // or the time derivative of its assignment rule; "" for one whose size
  // stays (or only jumps, at events).
  std::string sizeRate(const std::string& compartment) const {
    const Rule* rule = model.getRule(compartment);
    if (rule == nullptr) return "";
    if (rule->isRate()) return code(rule->getMath(), "rate rule for " + quoted(compartment));
    if (!rule->isAssignment() || constantInTime(model, rule->getMath())) return "";
    return ruleDerivative(*rule, "assignment rule for compartment " + quoted(compartment));
  }

  // The time derivative of an assignment rule's value, by the chain rule
  // through the assignment rules of what it reads.
  std::string ruleDerivative(const Rule& rule, const std::string& where) const {
    const ValueCode value = [this, &where](const ASTNode& n) { return code(&n, where); };
    const SymbolCode rate = [this, &where](const std::string& id) {
      const Rule* inner = model.getRule(id);
      if (inner != nullptr && inner->isAssignment() && !constantInTime(model, inner->getMath())) {
        return ruleDerivative(*inner, where);
      }
      if (model.getReaction(id) != nullptr) {
        refuse(where, "its time derivative would need that of the rate of reaction " + quoted(id));
      }
      return rateOfCode(id, where);
    };
    return timeDerivativeCode(*rule.getMath(), value, rate, where);
  }

  std::string speciesDerivative(const Species& s) const {
    const Rule* rule = model.getRule(s.getId());
    if (rule != nullptr) return code(rule->getMath(), "rate rule for " + quoted(s.getId()));
    std::string rate = s.getBoundaryCondition() ? std::string() : amountRate(s);
    const std::string factor = conversionFactorOf(model, s);
    if (!rate.empty() && !factor.empty()) rate = "(" + symbol(factor) + " * " + rate + ")";
    const std::string growth = inConcentration(s) ? sizeRate(s.getCompartment()) : std::string();
    if (!growth.empty()) {
      // The amount C V changes by the reactions alone, so dC/dt is
      // (reactions - C dV/dt) / V.
      const std::string volume = symbol(s.getCompartment());
      const std::string dilution = "(" + symbol(s.getId()) + " * " + growth + ")";
      return "(" + (rate.empty() ? "(-" + dilution + ")" : "(" + rate + " - " + dilution + ")") + " / " + volume + ")";
    }
    if (rate.empty()) return "0.0";
    if (inConcentration(s)) rate = "(" + rate + " / " + symbol(s.getCompartment()) + ")";
    return rate;
  }

  // One initial value, by the code it writes (a definition's local, x(i) or
  // p(j)): its statement, the names its code reads, and what it is.
  struct InitialNode {
    std::string statement;
    std::set<std::string> reads;
    std::string what;
  };

  // The slot an initial assignment stores its value in, x(i) or p(j).
  std::string assignmentSlot(const std::string& target) {
    const std::string where = "initial assignment to " + quoted(target);
    const auto g = global.find(target);
    if (g == global.end()) {
      refuse(where, isSpeciesReferenceId(model, target) ? "stoichiometries must stay constant"
                                                        : "its target is no value the model keeps");
    }
    const std::string& slot = g->second;
    if (slot.rfind("p(", 0) == 0) {
      system.derivedParams.push_back(std::stoi(slot.substr(2)));
    } else if (slot.rfind("x(", 0) != 0) {
      refuse(where, "an assignment rule defines its target already");
    }
    return slot;
  }

  // Every initial assignment (and what it reads: assignment rules, reaction
  // rates and rates of change at the start, species values converted with a
  // size it defines) in an order in which each reads only values already
  // computed.
  void defineInitialValues() {
    if (initial.assignments.empty() && initial.conversions.empty()) return;
    system.derives = true;
    std::map<std::string, InitialNode> nodes;
    auto add = [&nodes](const std::string& slot, const std::string& statement, const std::string& valueCode,
                        const std::string& what) { nodes[slot] = {statement, namesInCode(valueCode), what}; };
    for (const Definition& d : system.definitions) {
      add(d.local, "const double " + d.local + " = " + d.code + ";", d.code, d.comment);
    }
    std::vector<std::string> roots;
    for (const auto& a : initial.assignments) {
      const std::string where = "initial assignment to " + quoted(a.first);
      const std::string slot = assignmentSlot(a.first);
      const std::string value = code(a.second.get(), where);
      add(slot, slot + " = " + value + ";", value, where);
      roots.push_back(slot);
    }
    for (const InitialMath::Conversion& c : initial.conversions) {
      const std::string value = "(" + numberCode(c.given) + (c.givenAsAmount ? " / " : " * ") + symbol(c.compartment) + ")";
      add(symbol(c.species), symbol(c.species) + " = " + value + ";", value, "initial value of " + quoted(c.species));
      roots.push_back(symbol(c.species));
    }
    std::map<std::string, int> visited;  // 1 while its reads are placed, 2 once placed
    for (const std::string& slot : roots) place(slot, nodes, visited);
    for (int j : system.derivedParams) {
      system.params[static_cast<std::size_t>(j - 1)].description += ", derived by its initial assignment";
    }
  }

  void place(const std::string& slot, const std::map<std::string, InitialNode>& nodes, std::map<std::string, int>& visited) {
    const auto node = nodes.find(slot);
    if (node == nodes.end() || visited[slot] == 2) return;
    if (visited[slot] == 1) refuse(node->second.what, "the initial values depend on each other in a cycle");
    visited[slot] = 1;
    for (const std::string& read : node->second.reads) {
      if (read != slot) place(read, nodes, visited);
    }
    visited[slot] = 2;
    system.initialSteps.push_back(node->second.statement);
  }

  // The states that are concentrations in compartment `id`.
  std::vector<std::string> concentrationsIn(const std::string& id) const {
    std::vector<std::string> states;
    for (unsigned k = 0; k < model.getNumSpecies(); ++k) {
      const Species& s = *model.getSpecies(k);
      if (s.getCompartment() != id || !inConcentration(s)) continue;
      const std::string value = symbol(s.getId());
      if (value.rfind("x(", 0) == 0) states.push_back(value);
    }
    return states;
  }

  // What an event assigns must be a state. A compartment size it sets
  // changes the concentrations in it: their amounts stay, and an amount it
  // sets is the value assigned times the size before (every value is
  // computed before any is stored).
  void defineEvents() {
    for (unsigned i = 0; i < model.getNumEvents(); ++i) {
      const Event& event = *model.getEvent(i);
      EventCode e;
      e.name = elementName("event", event, i);
      const Trigger* trigger = event.isSetTrigger() ? event.getTrigger() : nullptr;
      // Without math (allowed from Level 3 Version 2) a trigger never holds.
      e.trigger = trigger != nullptr && trigger->isSetMath() ? code(trigger->getMath(), "trigger of " + e.name) : "0.0";
      if (trigger != nullptr && trigger->getLevel() >= 3) {
        e.persistent = trigger->getPersistent();
        e.initialValue = trigger->getInitialValue();
      }
      e.useValuesFromTriggerTime = event.getUseValuesFromTriggerTime();
      if (event.isSetDelay() && event.getDelay()->isSetMath()) e.delay = code(event.getDelay()->getMath(), "delay of " + e.name);
      if (event.isSetPriority() && event.getPriority()->isSetMath()) {
        e.priority = code(event.getPriority()->getMath(), "priority of " + e.name);
      }
      std::set<std::string> assigned;
      for (unsigned k = 0; k < event.getNumEventAssignments(); ++k) {
        const EventAssignment& a = *event.getEventAssignment(k);
        if (!a.isSetMath()) continue;
        const std::string where = "assignment to " + quoted(a.getVariable()) + " of " + e.name;
        const std::string slot = symbol(a.getVariable());
        if (slot.rfind("x(", 0) != 0) refuse(where, "its target is no value the model can change");
        e.targets.push_back(slot);
        e.values.push_back(code(a.getMath(), where));
        assigned.insert(a.getVariable());
      }
      for (const std::string& id : assigned) {
        if (model.getCompartment(id) != nullptr) e.resized.push_back({symbol(id), concentrationsIn(id), -1});
      }
      // A size an assignment rule gives jumps with what the rule reads.
      for (unsigned k = 0; k < model.getNumCompartments(); ++k) {
        const std::string& id = model.getCompartment(k)->getId();
        const Rule* rule = model.getRule(id);
        if (rule == nullptr || !rule->isAssignment()) continue;
        const std::set<std::string> reads = namesReadThroughRules(model, rule->getMath());
        const bool jumps = std::any_of(assigned.begin(), assigned.end(), [&](const std::string& a) { return reads.count(a) > 0; });
        const std::vector<std::string> concentrations = concentrationsIn(id);
        if (!jumps || concentrations.empty()) continue;
        const auto listed = std::find(system.ruleSizes.begin(), system.ruleSizes.end(), symbol(id));
        const int index = static_cast<int>(listed - system.ruleSizes.begin());
        if (listed == system.ruleSizes.end()) system.ruleSizes.push_back(symbol(id));
        e.resized.push_back({symbol(id), concentrations, index});
      }
      system.events.push_back(std::move(e));
    }
  }

  void writeDerivatives() {
    for (const Quantity& state : system.states) {
      const Species* s = elements.species(state.id);
      if (s != nullptr) {
        system.derivatives.push_back(speciesDerivative(*s));
      } else {
        const Rule* rule = model.getRule(state.id);
        system.derivatives.push_back(rule != nullptr ? code(rule->getMath(), "rate rule for " + quoted(state.id)) : "0.0");
      }
    }
  }
};

// Whether generated code reads the model's time: the code names it t, and
// nothing else so.
bool namesTime(const std::string& code) { return namesInCode(code).count("t") > 0; }

OdeSystem systemOf(std::unique_ptr<SBMLDocument> read) {
  std::unique_ptr<SBMLDocument> document = checkedDocument(std::move(read));
  refuseUnsupported(*document->getModel());
  const InitialMath initial = initialMath(*document->getModel());
  // The default data: libSBML evaluates the initial assignments, their
  // rateOf() written out as math it can evaluate.
  writeOutInitialRates(*document->getModel());
  simplify(*document);
  // A size its assignment rule sets (constant math) holds at the start too:
  // the default data are converted with it.
  Model& model = *document->getModel();
  for (unsigned i = 0; i < model.getNumCompartments(); ++i) {
    Compartment& c = *model.getCompartment(i);
    if (isRuleTarget(model, c.getId(), SBML_ASSIGNMENT_RULE)) {
      c.setSize(SBMLTransforms::evaluateASTNode(model.getRule(c.getId())->getMath(), &model));
    }
  }
  OdeSystem system = Builder(*document->getModel(), initial).build();
  for (const Definition& d : system.definitions) system.readsTime = system.readsTime || namesTime(d.code);
  for (const std::string& d : system.derivatives) system.readsTime = system.readsTime || namesTime(d);
  // A value that reads what is undefined (the size of a compartment of
  // dimension 0, say) would reach the default data as NaN.
  for (const std::vector<Quantity>* list : {&system.states, &system.params}) {
    for (const Quantity& q : *list) {
      if (!std::isfinite(q.value)) {
        refuse("the initial value of " + quoted(q.id), "it is not a finite number (" + numberCode(q.value) + ")");
      }
    }
  }
  return system;
}

}  // namespace

OdeSystem readSbml(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // libSBML says why a file it cannot open is not SBML.
  if (!in) return systemOf(std::unique_ptr<SBMLDocument>(readSBMLFromFile(path.c_str())));
  // Read once, so that the text checked for its depth is the text parsed.
  std::ostringstream text;
  text << in.rdbuf();
  return readSbmlText(text.str());
}

OdeSystem readSbmlText(const std::string& text) {
  refuseDeepXml(text);
  return systemOf(std::unique_ptr<SBMLDocument>(readSBMLFromString(text.c_str())));
}

}  // namespace sbml_import
