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
  // A new real double array of any number of dimensions (at least one),
  // zero-filled (std::vector and std::size_t come with array_view.h).
  static OwnedArray doubleArray(const std::vector<std::size_t>& dimensions);
  static OwnedArray scalar(double value);
  static OwnedArray logical(bool value);
  // A rows x columns struct array with these fields, every one empty.
  static OwnedArray structMatrix(int rows, int columns, const std::vector<std::string>& fieldNames);

  ~OwnedArray();
  OwnedArray(OwnedArray&& other) noexcept;
  OwnedArray& operator=(OwnedArray&& other) noexcept;
  OwnedArray(const OwnedArray&) = delete;
  OwnedArray& operator=(const OwnedArray&) = delete;

  bool exists() const { return array_ != nullptr; }
  ArrayView view() const { return ArrayView(array_); }
  // The values of a double matrix this plug-in created, to be written.
  double* doubles() const;
  // Stores value as field `name` of element `index` of this struct array;
  // the struct owns it from then on.
  void setField(std::size_t index, const std::string& name, OwnedArray value);
  // Gives up ownership: the handle is now the host's (or the caller's).
  void* release();
  void* handle() const { return array_; }

 private:
  explicit OwnedArray(void* array) : array_(array) {}
  void* array_ = nullptr;
};

}  // namespace host
