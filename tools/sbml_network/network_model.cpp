/*
 * Builds a random reaction network as a libSBML document and returns it as text. Builder first
 * creates one compartment and the species, then gives each species two reactions with their own
 * parameters, choosing the other species through partner(). One generator supplies the random
 * numbers in a fixed sequence, so adding, removing or reordering a draw changes the networks that
 * existing seeds give.
 */
#include "network_model.h"

#include <sbml/SBMLTypes.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace sbml_network {
namespace {

LIBSBML_CPP_NAMESPACE_USE

// Partners lie within this many species of each other, but for one in ten.
constexpr int neighbourhood = 20;

class Builder {
 public:
  Builder(int species, unsigned seed) : count(species), generator(seed) {}

  std::string build() {
    // Level 3 has no default values for attributes such as constant, boundaryCondition, reversible
    // and fast, which is why they are set one by one below.
    SBMLDocument document(3, 1);
    Model* model = document.createModel();
    model->setId("network_" + std::to_string(count));
    Compartment* cell = model->createCompartment();
    cell->setId("cell");
    cell->setSize(1.0);
    cell->setConstant(true);
    std::uniform_real_distribution<double> amount(0.1, 1.0);
    for (int i = 1; i <= count; ++i) {
      Species* s = model->createSpecies();
      s->setId(speciesId(i));
      s->setCompartment("cell");
      s->setInitialConcentration(amount(generator));
      s->setHasOnlySubstanceUnits(false);
      s->setBoundaryCondition(false);
      s->setConstant(false);
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 1; i <= count; ++i) {
      // The conversion of s_i by an enzyme, and one mass-action reaction.
      const int product = partner(i);
      // Drawn independently of the product, so the two may be the same species; neither is s_i.
      const int enzyme = partner(i);
      // V falls in 0.5 to 2.0, and K and k in 0.1 to 1.0, so the denominator K + s_i stays
      // positive for concentrations from 0 up. SBML ids are case-sensitive, so K7 and k7 are two
      // parameters.
      const std::string v = parameter(*model, "V", i, 0.5 + 1.5 * unit(generator));
      const std::string k = parameter(*model, "K", i, 0.1 + 0.9 * unit(generator));
      Reaction* mm = reaction(*model, "mm" + std::to_string(i), {i}, {product});
      // SBML wants a species that a kinetic law reads to be listed in the reaction; the enzyme is
      // neither consumed nor necessarily produced, so it is listed as a modifier.
      mm->createModifier()->setSpecies(speciesId(enzyme));
      // For i = 3 and enzyme 5 this reads V3 * s5 * s3 / (K3 + s3).
      law(*mm, v + " * " + speciesId(enzyme) + " * " + speciesId(i) + " / (" + k + " + " + speciesId(i) + ")");
      const std::string rate = parameter(*model, "k", i, 0.1 + 0.9 * unit(generator));
      // An even choice between s_i binding another species and s_i being made from one. Either way
      // the reaction is named ma and i, so ids stay unique.
      if (unit(generator) < 0.5) {
        const int other = partner(i);
        const int complex = partner(i);
        Reaction* binding = reaction(*model, "ma" + std::to_string(i), {i, other}, {complex});
        law(*binding, rate + " * " + speciesId(i) + " * " + speciesId(other));
      } else {
        const int source = partner(i);
        Reaction* conversion = reaction(*model, "ma" + std::to_string(i), {source}, {i});
        law(*conversion, rate + " * " + speciesId(source));
      }
    }
    SBMLWriter writer;
    // libSBML allocates the text with malloc and leaves it to the caller, hence free as the
    // deleter. The return below copies it into a string before it is released.
    std::unique_ptr<char, void (*)(void*)> text(writer.writeToString(&document), free);
    if (!text) throw std::runtime_error("the network could not be written");
    return text.get();
  }

 private:
  static std::string speciesId(int i) { return "s" + std::to_string(i); }

  // Another species than i: a neighbour, or one anywhere.
  int partner(int i) {
    // Draws until the candidate is in range and differs from i, so near the ends the choice
    // narrows: for i = 1 a neighbour can only be 2 to 21. With a single species nothing could be
    // accepted and the loop would not end; networkSbml rules that out.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (;;) {
      int j;
      if (unit(generator) < 0.9) {
        std::uniform_int_distribution<int> offset(-neighbourhood, neighbourhood);
        j = i + offset(generator);
      } else {
        std::uniform_int_distribution<int> anywhere(1, count);
        j = anywhere(generator);
      }
      if (j >= 1 && j <= count && j != i) return j;
    }
  }

  static std::string parameter(Model& model, const char* kind, int i, double value) {
    Parameter* p = model.createParameter();
    p->setId(kind + std::to_string(i));
    p->setValue(value);
    p->setConstant(true);
    return p->getId();
  }

  static Reaction* reaction(Model& model, const std::string& id, std::initializer_list<int> reactants,
                            std::initializer_list<int> products) {
    // The model owns the reaction, so the returned pointer is good only while the document lives.
    Reaction* r = model.createReaction();
    r->setId(id);
    r->setReversible(false);
    r->setFast(false);
    for (int s : reactants) {
      SpeciesReference* ref = r->createReactant();
      ref->setSpecies(speciesId(s));
      ref->setStoichiometry(1.0);
      ref->setConstant(true);
    }
    for (int s : products) {
      SpeciesReference* ref = r->createProduct();
      ref->setSpecies(speciesId(s));
      ref->setStoichiometry(1.0);
      ref->setConstant(true);
    }
    return r;
  }

  static void law(Reaction& r, const std::string& formula) {
    // The parser returns a tree the caller owns, or null when the formula is malformed. setMath
    // stores a copy, so the tree is still freed here.
    std::unique_ptr<ASTNode> math(SBML_parseL3Formula(formula.c_str()));
    if (!math) throw std::runtime_error("the kinetic law '" + formula + "' does not parse");
    r.createKineticLaw()->setMath(math.get());
  }

  int count;
  std::mt19937 generator;
};

}  // namespace

std::string networkSbml(int species, unsigned seed) {
  if (species < 2) throw std::invalid_argument("a network needs at least 2 species");
  return Builder(species, seed).build();
}

}  // namespace sbml_network
