// Questions every plug-in asks of its arguments before reading them.
#pragma once

#include <cstddef>

#include "host/mex_api.h"

namespace host {

// A real, full (not sparse) double array: the only kind whose data may be
// read through mxGetPr as plain doubles.
inline bool isRealFullDouble(const mxArray* a) {
  return a != nullptr && mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

// A character array of one row, or an empty one.
inline bool isCharRow(const mxArray* a) {
  return a != nullptr && mxIsChar(a) && (mxGetM(a) == 1 || mxGetNumberOfElements(a) == 0);
}

inline std::size_t elementCount(const mxArray* a) { return mxGetNumberOfElements(a); }

}  // namespace host
