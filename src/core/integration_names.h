// The names of the integration settings, as every entry point's option
// reads them ('integration' in the plug-ins, --integration in the runner).
#pragma once

#include <string>
#include <vector>

#include "core/batch.h"

namespace core {

// "fresh" (the default), "continuous", "fast", in that order.
const std::vector<std::string>& integrationNames();

// The setting named; fresh for a name that is not among integrationNames().
Integration integrationNamed(const std::string& name);

}  // namespace core
