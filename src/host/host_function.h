// Calls back into the host: a host function with one input and one output.
#pragma once

#include "host/owned_array.h"

namespace host {

// name(input) in the host, as a script would call it; the reply is the
// caller's (it does not exist when the function returned nothing). The
// host's status is not examined: a function that fails ends the call there.
OwnedArray callHostFunction(const char* name, const OwnedArray& input);

}  // namespace host
