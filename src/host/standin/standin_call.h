// What the stand-in host knows about the call in progress.
#pragma once

#include <csetjmp>
#include <set>
#include <string>
#include <vector>

#include "host/standin/standin_host.h"

namespace standin {

struct CallState {
  Host& host;
  std::string name;
  std::set<mxArray*> arrays;  // created during the call and not yet handed back or destroyed
  std::set<void*> blocks;     // mxCalloc blocks and strings not yet freed
  CallResult result;
  std::string scratch;  // text being formatted for an error; owned here so a long jump leaks nothing
  std::jmp_buf jump;

  CallState(Host& h, std::string n) : host(h), name(std::move(n)) {}

  bool zeroSizeNull() const { return host.zeroSizeNull_; }
  bool allocationsFail() const { return host.allocationsFail_; }
  Unwinding unwinding() const { return host.unwinding_; }
  int interruptAfter() const { return host.interruptAfter_; }
};

// The call in progress on this thread, or null outside any call.
CallState* activeCall();

// Counts a host operation made on a thread other than the one running a
// call, while a call is in progress (a worker thread reaching the host).
void noteHostThread();

// Ends the call in progress with an error whose text is formatted printf-style;
// never returns. Outside a call it prints the message and aborts the process.
[[noreturn]] __attribute__((format(printf, 2, 3))) void abortCall(const char* id, const char* format,
                                                                 ...);

// Thrown by abortCall in Unwinding::Exception mode, caught by Host::call.
struct CallAborted {};

}  // namespace standin
