// A host that unwinds with its own C++ exception (Octave does, when a host
// function called back from a plug-in fails) must get that exception back
// untouched. The seam wraps what passes through a call into the host, and
// host::runEntry rethrows it once the plug-in's frames are gone, so that the
// entry's catch of every other exception never swallows the host's own.
#pragma once

#include <exception>

namespace host {

struct HostUnwinding {
  std::exception_ptr payload;
};

}  // namespace host
