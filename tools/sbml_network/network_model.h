// A generated reaction network of a chosen size, for measuring how the
// importer, the build and the solver scale with large models: about two
// reactions per species, Michaelis-Menten conversions catalysed by other
// species and mass-action bindings and first-order conversions, coupled
// mostly within a neighbourhood of each species and now and then across
// the network, as modules of real networks are.
#pragma once

#include <string>

namespace sbml_network {

// The SBML Level 3 Version 1 text of a network of `species` species
// (at least 2), the same for the same seed.
std::string networkSbml(int species, unsigned seed);

}  // namespace sbml_network
