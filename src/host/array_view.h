// A host array that a plug-in reads but does not own: an input argument, or
// a cell of one. Plug-in code sees host arrays only through this view.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
  bool isChar() const;
  bool isLogical() const;
  bool isStruct() const;

  std::size_t rows() const;
  std::size_t columns() const;  // the product of all dimensions after the first
  std::size_t count() const;    // number of elements (cells of a cell array)
  std::vector<std::size_t> dimensions() const;  // every dimension, at least two

  // The values in column-major order; only for a real full double array, and
  // null when it is empty.
  const double* doubles() const;
  // Cell `index` (0-based, storage order) of a cell array; an unset cell is a
  // view that does not exist.
  ArrayView cell(std::size_t index) const;
  // The characters of a char array as 8-bit text, all of them (a NUL among
  // them stays in the text); none when one does not fit 8 bits.
  std::optional<std::string> text() const;
  // The values of a logical array, in storage order; empty for any other.
  std::vector<bool> logicals() const;
  // The field names of a struct array, in order.
  std::vector<std::string> fieldNames() const;
  // Field `name` of element `index` of a struct array; a view that does not
  // exist when the field is unset or absent.
  ArrayView field(std::size_t index, const std::string& name) const;

  const void* handle() const { return array_; }

 private:
  const void* array_ = nullptr;
};

}  // namespace host
