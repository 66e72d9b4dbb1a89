// Uniform random numbers from the host's own generator, and the host-owned
// block the operator plug-ins keep them in.
#pragma once

#include "host/host_memory.h"

namespace operators {

// count doubles borrowed from the host allocator for the rest of one call.
// Ends the call with the allocation fault when the host has no block; a
// request for no doubles may be answered with null: nothing is drawn into it.
class DrawBlock {
 public:
  explicit DrawBlock(int count);
  double* data() const { return block_.data(); }

 private:
  host::HostBlock block_;
};

// Fills buffer[0..count) with the host's rand(1, count), in order; a count of
// 0 still asks the host. A user's own rand may shadow the host's, so the reply
// is used only if it is a real double array of at least count values, each in
// [0, 1); otherwise the call ends with "<caller>:badRand".
void drawUniform(double* buffer, int count, const char* caller);

}  // namespace operators
