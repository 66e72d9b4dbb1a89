// The host's console: where a plug-in's own lines appear.
#pragma once

#include <string>

namespace host {

void print(const std::string& text);

}  // namespace host
