// How reactions change a species: the references to it, and the conversion
// factor its rates are scaled by (the generated derivative and the rates
// written out for initial assignments both scale by it).
#pragma once

#include <string>

#include <sbml/Model.h>
#include <sbml/Reaction.h>
#include <sbml/Species.h>
#include <sbml/SpeciesReference.h>

namespace sbml_import {

// Calls visit(reaction, its index, reference, whether a reactant) for each
// reference to species `id`: reactions in document order, reactants first.
template <class Visit>
void forEachReferenceTo(const LIBSBML_CPP_NAMESPACE_QUALIFIER Model& model, const std::string& id, Visit visit) {
  for (unsigned r = 0; r < model.getNumReactions(); ++r) {
    const LIBSBML_CPP_NAMESPACE_QUALIFIER Reaction& reaction = *model.getReaction(r);
    const LIBSBML_CPP_NAMESPACE_QUALIFIER ListOfSpeciesReferences* lists[] = {reaction.getListOfReactants(),
                                                                               reaction.getListOfProducts()};
    for (int side = 0; side < 2; ++side) {
      for (unsigned k = 0; k < lists[side]->size(); ++k) {
        const auto& ref = static_cast<const LIBSBML_CPP_NAMESPACE_QUALIFIER SpeciesReference&>(*lists[side]->get(k));
        if (ref.getSpecies() == id) visit(reaction, r, ref, side == 0);
      }
    }
  }
}

// The id of the parameter the species' reaction rates are multiplied by:
// its own conversion factor, else the model's; "" for none.
inline std::string conversionFactorOf(const LIBSBML_CPP_NAMESPACE_QUALIFIER Model& model,
                                      const LIBSBML_CPP_NAMESPACE_QUALIFIER Species& s) {
  if (s.isSetConversionFactor()) return s.getConversionFactor();
  return model.isSetConversionFactor() ? model.getConversionFactor() : std::string();
}

}  // namespace sbml_import
