// Host warnings: shown on the host's console and governed by its own warning
// settings, so users can silence one by its identifier or make it an error.
#pragma once

#include <string>

namespace host {

// id: "function:reason"; text: what happened, without the function's name
// (every host shows it in front, as with errors).
void warn(const std::string& id, const std::string& text);

}  // namespace host
