// The three-state decay chain's facts: every row written out, and the total
// amount it keeps.
#include <cstddef>

#include "model_facts.h"

namespace {

using modeltest::Values;

double x(const Values& v, int i) { return v[static_cast<std::size_t>(i - 1)]; }

}  // namespace

const modeltest::ModelFacts& modeltest::modelFacts() {
  static const ModelFacts facts = [] {
    ModelFacts f;
    f.sampleSeeds = {21u, 22u, 23u};
    f.referenceRows = {
        {1, [](const Values& s, const Values& p) { return -x(p, 1) * x(s, 1); }},
        {2, [](const Values& s, const Values& p) { return x(p, 1) * x(s, 1) - x(p, 2) * x(s, 2); }},
        {3, [](const Values& s, const Values& p) { return x(p, 2) * x(s, 2); }},
    };
    f.conservationLaws = {{"A + B + C", {{1, 1.0}, {2, 1.0}, {3, 1.0}}}};
    return f;
  }();
  return facts;
}
