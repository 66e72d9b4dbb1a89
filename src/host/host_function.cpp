/*
 * Calls a named host function with one input and one output.
 */
#include "host/host_function.h"

#include "host/host_unwinding.h"
#include "host/mex_api.h"

namespace host {

OwnedArray callHostFunction(const char* name, const OwnedArray& input) {
  mxArray* inputs[] = {static_cast<mxArray*>(input.handle())};
  mxArray* outputs[] = {nullptr};
  try {
    mexCallMATLAB(1, outputs, 1, inputs, name);
  } catch (...) {
    // Wrapped so that runEntry rethrows the original exception, not an internalError.
    throw HostUnwinding{std::current_exception()};
  }
  return OwnedArray::adopt(outputs[0]);
}

}  // namespace host
