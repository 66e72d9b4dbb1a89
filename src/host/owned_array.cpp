#include "host/owned_array.h"

#include <utility>

#include "host/mex_api.h"

namespace host {

OwnedArray OwnedArray::doubleMatrix(int rows, int columns) {
  return OwnedArray(mxCreateDoubleMatrix(rows, columns, mxREAL));
}

OwnedArray OwnedArray::text(const std::string& text) { return OwnedArray(mxCreateString(text.c_str())); }

OwnedArray OwnedArray::cellRow(int n) { return OwnedArray(mxCreateCellMatrix(1, n)); }

OwnedArray OwnedArray::structure(const std::vector<const char*>& fields) {
  std::vector<const char*> names(fields);
  return OwnedArray(mxCreateStructMatrix(1, 1, static_cast<int>(names.size()), names.data()));
}

OwnedArray OwnedArray::adopt(void* array) { return OwnedArray(array); }

void OwnedArray::setCell(int index, OwnedArray value) {
  mxSetCell(static_cast<mxArray*>(array_), index, static_cast<mxArray*>(value.release()));
}

void OwnedArray::setField(const char* field, OwnedArray value) {
  mxSetField(static_cast<mxArray*>(array_), 0, field, static_cast<mxArray*>(value.release()));
}

OwnedArray::~OwnedArray() {
  if (array_ != nullptr) mxDestroyArray(static_cast<mxArray*>(array_));
}

OwnedArray::OwnedArray(OwnedArray&& other) noexcept : array_(std::exchange(other.array_, nullptr)) {}

OwnedArray& OwnedArray::operator=(OwnedArray&& other) noexcept {
  if (this != &other) {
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
