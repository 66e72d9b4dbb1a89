#include "host/warning.h"

#include "host/host_unwinding.h"
#include "host/mex_api.h"

namespace host {

void warn(const std::string& id, const std::string& text) {
#if defined(HOST_MATLAB)
  // Octave and the stand-in host put the function's name in front of a
  // warning themselves; MATLAB does not. The name is the identifier's first part.
  const std::string shown = id.substr(0, id.find(':')) + ": " + text;
#else
  const std::string& shown = text;
#endif
  // A warning the user turned into an error unwinds with the host's own
  // exception, which must reach the host untouched.
  try {
    mexWarnMsgIdAndTxt(id.c_str(), "%s", shown.c_str());
  } catch (...) {
    throw HostUnwinding{std::current_exception()};
  }
}

}  // namespace host
