/*
 * Fills the id tables and each species' list of reaction terms in one pass over the model, in the
 * constructor; lookups afterwards only read them. The entries point into the model and copy
 * nothing from it.
 */
#include "model_index.h"

namespace sbml_import {

LIBSBML_CPP_NAMESPACE_USE

namespace {

// The first element of an id wins, as libSBML's own getters find it.
template <class T>
void add(std::unordered_map<std::string, const T*>& table, const T* element) {
  if (element != nullptr && element->isSetId()) table.emplace(element->getId(), element);
}

}  // namespace

ModelIndex::ModelIndex(const Model& model) {
  for (unsigned i = 0; i < model.getNumSpecies(); ++i) add(speciesById, model.getSpecies(i));
  for (unsigned i = 0; i < model.getNumCompartments(); ++i) add(compartmentById, model.getCompartment(i));
  for (unsigned i = 0; i < model.getNumParameters(); ++i) add(parameterById, model.getParameter(i));
  for (unsigned r = 0; r < model.getNumReactions(); ++r) {
    const Reaction& reaction = *model.getReaction(r);
    add(reactionById, &reaction);
    // Modifiers are kept in a list of their own and get no term. A species on both sides of a
    // reaction gets one term for each reference.
    const ListOfSpeciesReferences* lists[] = {reaction.getListOfReactants(), reaction.getListOfProducts()};
    for (int side = 0; side < 2; ++side) {
      for (unsigned k = 0; k < lists[side]->size(); ++k) {
        const auto* ref = static_cast<const SpeciesReference*>(lists[side]->get(k));
        terms[ref->getSpecies()].push_back({r, side == 0, ref});
      }
    }
  }
}

const std::vector<ModelIndex::Term>& ModelIndex::termsOf(const std::string& species) const {
  const auto found = terms.find(species);
  // A species in no reaction gets the shared empty list, so the returned reference holds as long
  // as the index does.
  return found == terms.end() ? noTerms : found->second;
}

}  // namespace sbml_import
