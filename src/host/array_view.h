// A host array that a plug-in reads but does not own: an input argument, or
// a cell of one. Plug-in code sees host arrays only through this view.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace host {

class ArrayView {
 public:
  ArrayView() = default;
  // array: the host's own array handle, or null (a missing or unset one).
  explicit ArrayView(const void* array) : array_(array) {}

  bool exists() const { return array_ != nullptr; }
  // A real, full (not sparse) double array: the only kind whose values may be
  // read as plain doubles.
  bool isRealFullDouble() const;
  bool isCell() const;
  // A character array of one row, or an empty one.
  bool isCharRow() const;

  std::size_t rows() const;
  std::size_t columns() const;  // the product of all dimensions after the first
  std::size_t count() const;    // number of elements (cells of a cell array)

  // The values in column-major order; only for a real full double array, and
  // null when it is empty.
  const double* doubles() const;
  // Cell `index` (0-based, storage order) of a cell array; an unset cell is a
  // view that does not exist.
  ArrayView cell(std::size_t index) const;
  // The characters of a char array as 8-bit text; none when the host cannot
  // convert it.
  std::optional<std::string> text() const;

  const void* handle() const { return array_; }

 private:
  const void* array_ = nullptr;
};

}  // namespace host
