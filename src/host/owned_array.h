// A host array that the plug-in created and owns until it hands it to the
// host as an output or destroys it.
#pragma once

#include <string>
#include <vector>

#include "host/array_view.h"

namespace host {

class OwnedArray {
 public:
  OwnedArray() = default;
  // A new real rows x columns double matrix, zero-filled.
  static OwnedArray doubleMatrix(int rows, int columns);
  // A 1 x n char row holding `text` (8-bit characters).
  static OwnedArray text(const std::string& text);
  // A 1 x n cell row of unset cells, filled with setCell.
  static OwnedArray cellRow(int n);
  // A 1 x 1 struct with these fields, all unset, filled with setField.
  static OwnedArray structure(const std::vector<const char*>& fields);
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
  // Stores `value` as cell `index` (0-based) of this cell array, or as the
  // field of this struct; the container owns it from then on.
  void setCell(int index, OwnedArray value);
  void setField(const char* field, OwnedArray value);
  // Gives up ownership: the handle is now the host's (or the caller's).
  void* release();
  void* handle() const { return array_; }

 private:
  explicit OwnedArray(void* array) : array_(array) {}
  void* array_ = nullptr;
};

}  // namespace host
