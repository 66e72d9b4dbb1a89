#include "host/array_view.h"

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
  return a != nullptr && mxIsChar(a) && (mxGetM(a) == 1 || mxGetNumberOfElements(a) == 0);
}

std::size_t ArrayView::rows() const { return array_ == nullptr ? 0 : mxGetM(of(array_)); }
std::size_t ArrayView::columns() const { return array_ == nullptr ? 0 : mxGetN(of(array_)); }
std::size_t ArrayView::count() const { return array_ == nullptr ? 0 : mxGetNumberOfElements(of(array_)); }

const double* ArrayView::doubles() const { return isRealFullDouble() ? mxGetPr(of(array_)) : nullptr; }

ArrayView ArrayView::cell(std::size_t index) const {
  if (!isCell() || index >= count()) return ArrayView();
  return ArrayView(mxGetCell(of(array_), static_cast<mwIndex>(index)));
}

std::optional<std::string> ArrayView::text() const {
  char* converted = array_ == nullptr ? nullptr : mxArrayToString(of(array_));
  if (converted == nullptr) return std::nullopt;
  std::string copy(converted);
  // Hosts free such strings when the call ends; giving it back at once keeps
  // the memory of a long call flat.
  mxFree(converted);
  return copy;
}

}  // namespace host
