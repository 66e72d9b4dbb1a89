#include "host/entry.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "host/error.h"
#include "host/host_unwinding.h"

namespace host {
namespace {

// Fixed-size copies: nothing that owns memory may be alive when the host's
// error call leaves this frame, possibly without unwinding it.
struct Message {
  char id[128] = "";
  char text[1024] = "";
};

void copyInto(char* out, std::size_t size, const char* in) { std::snprintf(out, size, "%s", in); }

[[noreturn]] void raise(const char* name, const Message& m) {
#if defined(HOST_MATLAB)
  // Octave and the stand-in host put the function's name in front of the
  // text themselves; MATLAB does not.
  char named[sizeof m.text + 64];
  std::snprintf(named, sizeof named, "%s: %s", name, m.text);
  const char* text = named;
#else
  (void)name;
  const char* text = m.text;
#endif
  if (m.id[0] != '\0') {
    mexErrMsgIdAndTxt(m.id, "%s", text);
  } else {
    mexErrMsgTxt(text);
  }
  std::abort();  // hosts never return from their error call
}

}  // namespace

void runEntry(const PluginDefinition& plugin, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Message message;
  std::exception_ptr hostException;
  try {
    const Arguments in(nrhs, reinterpret_cast<const void* const*>(prhs));
    Results out(nlhs, reinterpret_cast<void**>(plhs));
    plugin.body(in, out);
    return;
  } catch (const HostUnwinding& unwinding) {
    hostException = unwinding.payload;
  } catch (const Error& e) {
    copyInto(message.id, sizeof message.id, e.id().c_str());
    copyInto(message.text, sizeof message.text, e.what());
  } catch (const std::bad_alloc&) {
    std::snprintf(message.id, sizeof message.id, "%s:outOfMemory", plugin.name);
    copyInto(message.text, sizeof message.text, "out of memory");
  } catch (const std::exception& e) {
    // Every other exception of the plug-in's own ends the call as a host
    // error: none may escape into the host.
    std::snprintf(message.id, sizeof message.id, "%s:internalError", plugin.name);
    std::snprintf(message.text, sizeof message.text, "internal error: %s", e.what());
  }
  if (hostException) std::rethrow_exception(hostException);
  raise(plugin.name, message);
}

}  // namespace host
