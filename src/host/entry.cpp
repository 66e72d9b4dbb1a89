#include "host/entry.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "host/error.h"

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

void runEntry(const char* name, EntryBody body, int nlhs, mxArray* plhs[], int nrhs,
              const mxArray* prhs[]) {
  Message message;
  try {
    body(nlhs, plhs, nrhs, prhs);
    return;
  } catch (const Error& e) {
    copyInto(message.id, sizeof message.id, e.id().c_str());
    copyInto(message.text, sizeof message.text, e.what());
  } catch (const std::bad_alloc&) {
    std::snprintf(message.id, sizeof message.id, "%s:outOfMemory", name);
    copyInto(message.text, sizeof message.text, "out of memory");
  }
  raise(name, message);
}

}  // namespace host
