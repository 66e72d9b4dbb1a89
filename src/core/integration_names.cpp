/*
 * Translates integration words to enum values; the words come from the shared option table, so a
 * new one needs a branch below too.
 */
#include "core/integration_names.h"

#include "core/option_rules.h"

namespace core {

const std::vector<std::string>& integrationNames() { return sharedOption("integration").choices; }

Integration integrationNamed(const std::string& name) {
  if (name == "continuous") return Integration::continuous;
  if (name == "fast") return Integration::fast;
  return Integration::fresh;
}

}  // namespace core
