// A host array that the plug-in created and owns until it hands it to the
// host as an output or destroys it.
#pragma once

#include <string>

#include "host/array_view.h"

namespace host {

class OwnedArray {
 public:
  OwnedArray() = default;
  // A new real rows x columns double matrix, zero-filled.
  static OwnedArray doubleMatrix(int rows, int columns);
  // A new 1 x k char array of the text's 8-bit characters, up to a NUL.
  static OwnedArray charRow(const std::string& text);
  // Takes ownership of a host array handle (null for none).
  static OwnedArray adopt(void* array);

  ~OwnedArray();
  OwnedArray(OwnedArray&& other) noexcept;
  OwnedArray& operator=(OwnedArray&& other) noexcept;
  OwnedArray(const OwnedArray&) = delete;
  OwnedArray& operator=(const OwnedArray&) = delete;

  bool exists() const { return array_ != nullptr; }
  ArrayView view() const { return ArrayView(array_); }
  // The values of a double matrix this plug-in created, to be written.
  double* doubles() const;
  // Gives up ownership: the handle is now the host's (or the caller's).
  void* release();
  void* handle() const { return array_; }

 private:
  explicit OwnedArray(void* array) : array_(array) {}
  void* array_ = nullptr;
};

}  // namespace host
