// An SBML model reduced to what the generated odefun computes: states,
// parameters, and straight-line definitions in evaluation order, each as a
// C++ expression over x(i), p(j) and the definitions before it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sbml_import {

// A model element the generated code cannot honour; what() names it.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A state or parameter: its SBML id, a description for the name table and
// its default value (initial value of a state, value of a parameter).
struct Quantity {
  std::string id;
  std::string description;
  double value = 0.0;
};

// A named intermediate value: `local` is its C++ name, `code` its expression.
struct Definition {
  std::string local;
  std::string comment;
  std::string code;
};

// A value the model's math can name that is not a state (a compartment
// size, a parameter, an assignment rule's value, a reaction's rate): its SBML
// id, what it is, and its code, valid after the definitions.
struct Observable {
  std::string id;
  std::string description;
  std::string code;
};

// An event as the generated code computes it: its trigger (nonzero: true),
// delay and priority ("" where it has none) and each assignment's value, all
// C++ expressions valid after the definitions (and reading the time t);
// the state entries the values go to, and what follows from them.
struct EventCode {
  std::string name;  // "event 'e1'"
  std::string trigger;
  std::string delay;
  std::string priority;
  bool persistent = true;
  bool initialValue = true;
  bool useValuesFromTriggerTime = true;
  std::vector<std::string> values;
  std::vector<std::string> targets;  // x(i), one per value
  // Each compartment size it changes, and the concentrations in it, which
  // follow from their amounts: a size it sets (x(i)), or one an assignment
  // rule gives from what the event sets (its index in ruleSizes; -1 for
  // the others).
  struct Resized {
    std::string size;
    std::vector<std::string> concentrations;
    int ruleSize = -1;
  };
  std::vector<Resized> resized;
};

struct OdeSystem {
  std::string modelId;
  std::vector<Quantity> states;       // x(1) ... in order
  std::vector<Quantity> params;       // p(1) ... in order
  std::vector<Definition> definitions;  // assignment rules, then reaction rates
  std::vector<std::string> derivatives;  // one expression per state
  // The code of every value the model's math may name (species,
  // compartments, parameters, rule targets), by SBML id, valid after the
  // definitions; and, per species, whether that value is a concentration
  // and the id of its compartment, so that a reader can ask for either.
  std::map<std::string, std::string> valueCode;
  struct SpeciesUnits {
    std::string compartment;
    bool concentration = true;
  };
  std::map<std::string, SpeciesUnits> species;
  // Every id of valueCode that is not a state, in the order the model
  // declares them: compartments, species, parameters, reactions, species
  // references.
  std::vector<Observable> observables;
  // What the model's initial assignments define, recomputed from the
  // parameters (and the initial state) at the start of each run: statements
  // in evaluation order, each writing a p(j) or an x(i) or defining a local.
  // `derives` is false for a model without initial assignments.
  bool derives = false;
  std::vector<std::string> initialSteps;
  std::vector<int> derivedParams;  // the p(j) they write, 1-based
  std::vector<EventCode> events;   // in document order
  // The sizes, valid after the definitions, that assignment rules give the
  // compartments whose concentrations events rescale.
  std::vector<std::string> ruleSizes;
  bool readsTime = false;          // the definitions or derivatives read t
};

}  // namespace sbml_import
