/*
 * Answers questions about a host array through the mx API, starting from an untyped handle that
 * may be null. The kind tests come first: the readers of values, cells and fields call them and
 * return an empty result for a null or wrong kind of array. Text, logical values and field names
 * are copied out, while doubles() returns a pointer into the host's own data.
 */
#include "host/array_view.h"

#include <type_traits>

#include "host/mex_api.h"

namespace host {
namespace {

const mxArray* of(const void* array) { return static_cast<const mxArray*>(array); }

}  // namespace

bool ArrayView::isRealFullDouble() const {
  const mxArray* a = of(array_);
  return a != nullptr && mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

bool ArrayView::isCell() const { return array_ != nullptr && mxIsCell(of(array_)); }

bool ArrayView::isCharRow() const {
  const mxArray* a = of(array_);
  // The element count admits an empty array of any shape: a 0x0 one has no rows and would fail the
  // first test.
  return a != nullptr && mxIsChar(a) && (mxGetM(a) == 1 || mxGetNumberOfElements(a) == 0);
}

bool ArrayView::isChar() const { return array_ != nullptr && mxIsChar(of(array_)); }
bool ArrayView::isLogical() const { return array_ != nullptr && mxIsLogical(of(array_)); }
bool ArrayView::isStruct() const { return array_ != nullptr && mxIsStruct(of(array_)); }

std::vector<std::size_t> ArrayView::dimensions() const {
  // Null reports 0x0, in keeping with rows(), columns() and count().
  if (array_ == nullptr) return {0, 0};
  const mwSize n = mxGetNumberOfDimensions(of(array_));
  const mwSize* d = mxGetDimensions(of(array_));
  std::vector<std::size_t> dims;
  for (mwSize k = 0; k < n; ++k) dims.push_back(static_cast<std::size_t>(d[k]));
  while (dims.size() < 2) dims.push_back(1);
  return dims;
}

std::size_t ArrayView::rows() const { return array_ == nullptr ? 0 : mxGetM(of(array_)); }
// A 2x3x4 array has 2 rows and 12 columns, so rows times columns is still count().
std::size_t ArrayView::columns() const { return array_ == nullptr ? 0 : mxGetN(of(array_)); }
std::size_t ArrayView::count() const { return array_ == nullptr ? 0 : mxGetNumberOfElements(of(array_)); }

const double* ArrayView::doubles() const { return isRealFullDouble() ? mxGetPr(of(array_)) : nullptr; }

ArrayView ArrayView::cell(std::size_t index) const {
  // A wrong kind or an index past the end gives the same view as an unset cell, so callers cannot
  // tell them apart by exists().
  if (!isCell() || index >= count()) return ArrayView();
  return ArrayView(mxGetCell(of(array_), static_cast<mwIndex>(index)));
}

std::optional<std::string> ArrayView::text() const {
  if (!isChar()) return std::nullopt;
  // Read by length, not up to a NUL: a NUL inside a text reaches the parser.
  const std::size_t n = count();
  const mxChar* chars = mxGetChars(of(array_));
  std::string copy;
  copy.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // MATLAB's characters are 16 bits wide, Octave's 8.
    const unsigned long code = static_cast<std::make_unsigned_t<mxChar>>(chars[i]);
    // The unsigned cast keeps a signed 8-bit character from widening as a negative: -23 becomes
    // 233 and passes, where sign extension would exceed 0xFF.
    if (code > 0xFFul) return std::nullopt;
    copy.push_back(static_cast<char>(code));
  }
  return copy;
}

std::vector<bool> ArrayView::logicals() const {
  if (!isLogical()) return {};
  const mxLogical* values = mxGetLogicals(of(array_));
  std::vector<bool> out(count());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = values[i] != 0;
  return out;
}

std::vector<std::string> ArrayView::fieldNames() const {
  std::vector<std::string> names;
  if (!isStruct()) return names;
  const int n = mxGetNumberOfFields(of(array_));
  for (int f = 0; f < n; ++f) names.emplace_back(mxGetFieldNameByNumber(of(array_), f));
  return names;
}

ArrayView ArrayView::field(std::size_t index, const std::string& name) const {
  if (!isStruct() || index >= count()) return ArrayView();
  return ArrayView(mxGetField(of(array_), static_cast<mwIndex>(index), name.c_str()));
}

}  // namespace host
