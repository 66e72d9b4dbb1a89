// The facts of a model that has none written out (an imported or a user's
// model): only the generic checks run on it.
#include "model_facts.h"

namespace modeltest {

const ModelFacts& modelFacts() {
  static const ModelFacts facts{};
  return facts;
}

}  // namespace modeltest
