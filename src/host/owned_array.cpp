/*
 * Forwards array creation, access and destruction to the host's C interface, with one object
 * holding each handle. Handles are kept as void* and cast back to mxArray* at the host calls. The
 * factories wrap a fresh handle, a move passes it on and leaves null behind, and the destructor
 * destroys what was not released.
 */
#include "host/owned_array.h"

#include <utility>

#include "host/mex_api.h"

namespace host {

OwnedArray OwnedArray::doubleMatrix(int rows, int columns) {
  return OwnedArray(mxCreateDoubleMatrix(rows, columns, mxREAL));
}

OwnedArray OwnedArray::charRow(const std::string& text) { return OwnedArray(mxCreateString(text.c_str())); }

OwnedArray OwnedArray::adopt(void* array) { return OwnedArray(array); }

OwnedArray OwnedArray::doubleArray(const std::vector<std::size_t>& dimensions) {
  std::vector<mwSize> dims;
  for (std::size_t d : dimensions) dims.push_back(static_cast<mwSize>(d));
  return OwnedArray(mxCreateNumericArray(static_cast<mwSize>(dims.size()), dims.data(), mxDOUBLE_CLASS, mxREAL));
}

OwnedArray OwnedArray::scalar(double value) {
  OwnedArray a = doubleMatrix(1, 1);
  a.doubles()[0] = value;
  return a;
}

OwnedArray OwnedArray::logical(bool value) { return OwnedArray(mxCreateLogicalScalar(value)); }

OwnedArray OwnedArray::structMatrix(int rows, int columns, const std::vector<std::string>& fieldNames) {
  std::vector<const char*> names;
  for (const std::string& n : fieldNames) names.push_back(n.c_str());
  return OwnedArray(mxCreateStructMatrix(rows, columns, static_cast<int>(names.size()), names.data()));
}

void OwnedArray::setField(std::size_t index, const std::string& name, OwnedArray value) {
  // release() keeps value's destructor from destroying an array that the struct now owns.
  mxSetField(static_cast<mxArray*>(array_), static_cast<mwIndex>(index), name.c_str(),
             static_cast<mxArray*>(value.release()));
}

OwnedArray::~OwnedArray() {
  if (array_ != nullptr) mxDestroyArray(static_cast<mxArray*>(array_));
}

OwnedArray::OwnedArray(OwnedArray&& other) noexcept : array_(std::exchange(other.array_, nullptr)) {}

OwnedArray& OwnedArray::operator=(OwnedArray&& other) noexcept {
  if (this != &other) {
    // gone takes the old array and destroys it at the end of this block, once array_ holds the new
    // one. Without the self check, a move onto itself would destroy the array being kept.
    OwnedArray gone(std::move(*this));
    array_ = std::exchange(other.array_, nullptr);
  }
  return *this;
}

double* OwnedArray::doubles() const {
  return array_ == nullptr ? nullptr : mxGetPr(static_cast<mxArray*>(array_));
}

void* OwnedArray::release() { return std::exchange(array_, nullptr); }

}  // namespace host
