#include "core/integration_names.h"

namespace core {

const std::vector<std::string>& integrationNames() {
  static const std::vector<std::string> names = {"fresh", "continuous", "fast"};
  return names;
}

Integration integrationNamed(const std::string& name) {
  if (name == "continuous") return Integration::continuous;
  if (name == "fast") return Integration::fast;
  return Integration::fresh;
}

}  // namespace core
