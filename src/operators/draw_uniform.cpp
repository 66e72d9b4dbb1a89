#include "operators/draw_uniform.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "host/arrays.h"
#include "host/error.h"
#include "host/mex_api.h"

namespace operators {
namespace {

struct ArrayDestroyer {
  void operator()(mxArray* a) const { mxDestroyArray(a); }
};
using OwnedArray = std::unique_ptr<mxArray, ArrayDestroyer>;

// Why reply cannot serve as count draws; empty when it can.
std::string replyFault(const mxArray* reply, int count) {
  if (reply == nullptr) return "rand returned no value";
  if (!host::isRealFullDouble(reply)) return "rand must return a real, full double array";
  const std::size_t have = host::elementCount(reply);
  if (have < static_cast<std::size_t>(count)) {
    return "rand returned " + std::to_string(have) + " values where " + std::to_string(count) + " were asked";
  }
  const double* u = mxGetPr(reply);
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

DrawBlock::DrawBlock(int count)
    : data_(static_cast<double*>(mxCalloc(static_cast<std::size_t>(count), sizeof(double)))) {
  if (data_ == nullptr && count > 0) host::fail("", "fault: memory allocation error in mxCalloc");
}

DrawBlock::~DrawBlock() { mxFree(data_); }

void drawUniform(double* buffer, int count, const char* caller) {
  // reply is declared first so that it is destroyed last: the request goes first.
  OwnedArray reply;
  OwnedArray request(mxCreateDoubleMatrix(1, 2, mxREAL));
  double* shape = mxGetPr(request.get());
  shape[0] = 1.0;
  shape[1] = count;
  mxArray* requestArgs[] = {request.get()};
  mxArray* replyArgs[] = {nullptr};
  mexCallMATLAB(1, replyArgs, 1, requestArgs, "rand");
  reply.reset(replyArgs[0]);

  const std::string fault = replyFault(reply.get(), count);
  if (!fault.empty()) host::fail(std::string(caller) + ":badRand", fault);
  if (count > 0) std::copy_n(mxGetPr(reply.get()), count, buffer);
}

}  // namespace operators
