// A model's elements by id, and each species' place in the reactions, found
// once: libSBML's getters by id walk their lists, so an importer asking
// them once per species or per value grows with the square of the model.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <sbml/SBMLTypes.h>

namespace sbml_import {

class ModelIndex {
 public:
  // A species reference and the reaction it stands in.
  struct Term {
    unsigned reaction;  // 0-based, as the model lists it
    bool reactant;
    const LIBSBML_CPP_NAMESPACE_QUALIFIER SpeciesReference* reference;
  };

  // The model must outlive the index and stay as it is.
  explicit ModelIndex(const LIBSBML_CPP_NAMESPACE_QUALIFIER Model& model);

  const LIBSBML_CPP_NAMESPACE_QUALIFIER Species* species(const std::string& id) const { return find(speciesById, id); }
  const LIBSBML_CPP_NAMESPACE_QUALIFIER Compartment* compartment(const std::string& id) const {
    return find(compartmentById, id);
  }
  const LIBSBML_CPP_NAMESPACE_QUALIFIER Parameter* parameter(const std::string& id) const {
    return find(parameterById, id);
  }
  const LIBSBML_CPP_NAMESPACE_QUALIFIER Reaction* reaction(const std::string& id) const { return find(reactionById, id); }

  // The species' references, reaction by reaction in the model's order,
  // reactants before products within a reaction.
  const std::vector<Term>& termsOf(const std::string& species) const;

 private:
  template <class T>
  static const T* find(const std::unordered_map<std::string, const T*>& table, const std::string& id) {
    const auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
  }

  std::unordered_map<std::string, const LIBSBML_CPP_NAMESPACE_QUALIFIER Species*> speciesById;
  std::unordered_map<std::string, const LIBSBML_CPP_NAMESPACE_QUALIFIER Compartment*> compartmentById;
  std::unordered_map<std::string, const LIBSBML_CPP_NAMESPACE_QUALIFIER Parameter*> parameterById;
  std::unordered_map<std::string, const LIBSBML_CPP_NAMESPACE_QUALIFIER Reaction*> reactionById;
  std::unordered_map<std::string, std::vector<Term>> terms;
  std::vector<Term> noTerms;
};

}  // namespace sbml_import
