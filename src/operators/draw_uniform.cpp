#include "operators/draw_uniform.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "host/error.h"
#include "host/host_function.h"

namespace operators {
namespace {

// Why reply cannot serve as count draws; empty when it can.
std::string replyFault(const host::ArrayView& reply, int count) {
  if (!reply.exists()) return "rand returned no value";
  if (!reply.isRealFullDouble()) return "rand must return a real, full double array";
  const std::size_t have = reply.count();
  if (have < static_cast<std::size_t>(count)) {
    return "rand returned " + std::to_string(have) + " values where " + std::to_string(count) + " were asked";
  }
  const double* u = reply.doubles();
  for (int i = 0; i < count; ++i) {
    // Written so that NaN fails too.
    if (!(u[i] >= 0.0 && u[i] < 1.0)) {
      char text[128];
      std::snprintf(text, sizeof text, "rand returned %g as value %d; draws must lie in [0, 1)", u[i], i + 1);
      return text;
    }
  }
  return {};
}

}  // namespace

DrawBlock::DrawBlock(int count) : block_(static_cast<std::size_t>(count)) {
  if (block_.data() == nullptr && count > 0) host::fail("", "fault: memory allocation error in mxCalloc");
}

void drawUniform(double* buffer, int count, const char* caller) {
  // reply is declared first so that it is destroyed last: the request goes first.
  host::OwnedArray reply;
  const host::OwnedArray request = host::OwnedArray::doubleMatrix(1, 2);
  request.doubles()[0] = 1.0;
  request.doubles()[1] = count;
  reply = host::callHostFunction("rand", request);

  const std::string fault = replyFault(reply.view(), count);
  if (!fault.empty()) host::fail(std::string(caller) + ":badRand", fault);
  if (count > 0) std::copy_n(reply.view().doubles(), count, buffer);
}

}  // namespace operators
