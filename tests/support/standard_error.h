// What a piece of code writes to the process's standard error stream, file
// descriptor 2 itself, so that writes from C libraries are caught as well.
#pragma once

#include <functional>
#include <string>

namespace support {

// Runs body with standard error sent to a temporary file and returns what
// it received; standard error is restored however body ends.
std::string standardErrorOf(const std::function<void()>& body);

}  // namespace support
