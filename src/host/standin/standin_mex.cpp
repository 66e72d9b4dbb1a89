// The MEX operations of the stand-in host.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/standin/standin_array.h"
#include "host/standin/standin_call.h"

using standin::activeCall;
using standin::CallState;
using standin::Kind;

namespace {

// Allocates zeroed memory and records it in the call, so that mxFree can recognise it and
// Host::call can free and count what is left. Outside a call the block is simply the caller's.
void* trackedCalloc(std::size_t count, std::size_t size) {
  standin::noteHostThread();
  CallState* call = activeCall();
  if (call != nullptr && call->allocationsFail()) return nullptr;
  // Dividing instead of multiplying finds a product too large for size_t without overflowing, and
  // so keeps the product on the next line exact.
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
  if (count * size == 0 && call != nullptr && call->zeroSizeNull()) return nullptr;
  // A request for 0 bytes gets a real block unless the host is set to answer null: count 0 with
  // size 8 becomes calloc(1, 8).
  void* p = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
  if (p != nullptr && call != nullptr) call->blocks.insert(p);
  return p;
}

// Each array made by the mxCreate functions passes through here, so that an unreturned one can be
// counted. It leaves the set when destroyed, stored in a struct or handed back as an output.
mxArray* tracked(mxArray* a) {
  standin::noteHostThread();
  if (CallState* call = activeCall()) call->arrays.insert(a);
  return a;
}

// Formats printf-style into a string of any length.
std::string formatted(const char* format, va_list args) {
  va_list copy;
  // vsnprintf uses up the list it reads, so the measuring pass gets a copy and args stays whole
  // for the writing pass.
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size < 0) return std::string();
  std::string text(static_cast<std::size_t>(size), '\0');
  // The extra 1 is for the final NUL, which lands on the string's own terminator.
  std::vsnprintf(&text[0], text.size() + 1, format, args);
  return text;
}

std::size_t elementCount(const mxArray* a) { return static_cast<std::size_t>(a->rows) * static_cast<std::size_t>(a->cols); }

}  // namespace

extern "C" {

double* mxGetPr(const mxArray* a) {
  standin::noteHostThread();
  // Null for an empty matrix as well as for any class but double, so callers must check the
  // element count before reading through it.
  if (a == nullptr || a->kind != Kind::Double || a->real.empty()) return nullptr;
  return const_cast<double*>(a->real.data());
}

size_t mxGetM(const mxArray* a) {
  standin::noteHostThread();
  return a == nullptr ? 0 : static_cast<size_t>(a->rows); }
size_t mxGetN(const mxArray* a) { return a == nullptr ? 0 : static_cast<size_t>(a->cols); }

size_t mxGetNumberOfElements(const mxArray* a) {
  return a == nullptr ? 0 : static_cast<size_t>(a->rows) * static_cast<size_t>(a->cols);
}

double mxGetScalar(const mxArray* a) {
  if (a == nullptr) return 0.0;
  // Going through unsigned char keeps characters above 127 positive: byte 0xE9 gives 233, not -23.
  if (a->kind == Kind::Char) return a->chars.empty() ? 0.0 : static_cast<unsigned char>(a->chars[0]);
  if (a->kind == Kind::Cell || a->real.empty()) return 0.0;
  return a->real[0];
}

bool mxIsDouble(const mxArray* a) { return a != nullptr && a->kind == Kind::Double; }
bool mxIsComplex(const mxArray* a) { return a != nullptr && a->complex; }
bool mxIsSparse(const mxArray* a) { return a != nullptr && a->sparse; }
bool mxIsChar(const mxArray* a) { return a != nullptr && a->kind == Kind::Char; }
bool mxIsCell(const mxArray* a) { return a != nullptr && a->kind == Kind::Cell; }

// The cell array still owns what is returned. Null stands for an unset cell as well as for a bad
// index.
mxArray* mxGetCell_700(const mxArray* a, mwIndex i) {
  standin::noteHostThread();
  if (a == nullptr || a->kind != Kind::Cell || i < 0 || static_cast<size_t>(i) >= a->cells.size()) {
    return nullptr;
  }
  return a->cells[static_cast<size_t>(i)];
}

bool mxIsStruct(const mxArray* a) { return a != nullptr && a->kind == Kind::Struct; }
bool mxIsLogical(const mxArray* a) { return a != nullptr && a->kind == Kind::Logical; }

mxLogical* mxGetLogicals(const mxArray* a) {
  if (a == nullptr || a->kind != Kind::Logical || a->logicals.empty()) return nullptr;
  return const_cast<mxLogical*>(a->logicals.data());
}

mxChar* mxGetChars(const mxArray* a) {
  if (a == nullptr || a->kind != Kind::Char || a->chars.empty()) return nullptr;
  return const_cast<char*>(a->chars.data());
}

mwSize mxGetNumberOfDimensions_700(const mxArray* a) {
  // dims stays empty for an ordinary matrix, which therefore answers 2.
  return a == nullptr || a->dims.empty() ? 2 : static_cast<mwSize>(a->dims.size());
}

const mwSize* mxGetDimensions_700(const mxArray* a) {
  if (a == nullptr) return nullptr;
  // Rebuilt on each request and stored in the array, so the pointer ends with the array and should
  // not be kept across another request. For {2, 3, 4} it lists all three, while mxGetN answers 12.
  a->shape = a->dims.empty() ? std::vector<int>{a->rows, a->cols} : a->dims;
  return a->shape.data();
}

int mxGetNumberOfFields(const mxArray* a) {
  return a == nullptr || a->kind != Kind::Struct ? 0 : static_cast<int>(a->fields.size());
}

const char* mxGetFieldNameByNumber(const mxArray* a, int n) {
  if (a == nullptr || a->kind != Kind::Struct || n < 0 || static_cast<std::size_t>(n) >= a->fields.size()) {
    return nullptr;
  }
  return a->fields[static_cast<std::size_t>(n)].c_str();
}

// The struct keeps ownership of the result. A null answer does not tell an unset field from a
// missing one or from a bad index.
mxArray* mxGetField_700(const mxArray* a, mwIndex i, const char* name) {
  if (a == nullptr || a->kind != Kind::Struct || name == nullptr || i < 0 ||
      static_cast<std::size_t>(i) >= elementCount(a)) {
    return nullptr;
  }
  for (std::size_t f = 0; f < a->fields.size(); ++f) {
    if (a->fields[f] == name) return a->cells[static_cast<std::size_t>(i) * a->fields.size() + f];
  }
  return nullptr;
}

void mxSetField_700(mxArray* a, mwIndex i, const char* name, mxArray* value) {
  if (a == nullptr || a->kind != Kind::Struct || name == nullptr || i < 0 ||
      static_cast<std::size_t>(i) >= elementCount(a)) {
    // abortCall never returns, so the code below can rely on a valid struct, index and name.
    standin::abortCall("standin:badField", "mxSetField: no such element");
  }
  for (std::size_t f = 0; f < a->fields.size(); ++f) {
    if (a->fields[f] != name) continue;
    // The value now belongs to the struct, as in a host.
    if (CallState* call = activeCall()) call->arrays.erase(value);
    mxArray*& slot = a->cells[static_cast<std::size_t>(i) * a->fields.size() + f];
    // The slot's old value belonged to the struct and left the call's set when it was stored, so
    // nothing else frees it.
    delete slot;
    slot = value;
    return;
  }
  standin::abortCall("standin:badField", "mxSetField: no field '%s'", name);
}

mxArray* mxCreateNumericArray_700(mwSize ndim, const mwSize* dims, mxClassID classid, mxComplexity complexity) {
  if (classid != mxDOUBLE_CLASS || complexity != mxREAL || ndim < 1 || dims == nullptr) {
    standin::abortCall("standin:badSize", "mxCreateNumericArray: only real double arrays of 1 or more dimensions");
  }
  std::vector<int> shape(dims, dims + ndim);
  // A single dimension means a column: {5} becomes 5 x 1.
  if (shape.size() == 1) shape.push_back(1);
  std::size_t rest = 1;
  for (std::size_t k = 0; k < shape.size(); ++k) {
    if (shape[k] < 0) standin::abortCall("standin:badSize", "mxCreateNumericArray: negative dimension");
    // Dimensions after the first multiply into the column count: {2, 3, 4} gives 2 rows, 3 * 4 =
    // 12 columns and 24 zeros. The full shape is kept separately below.
    if (k > 0) rest *= static_cast<std::size_t>(shape[k]);
  }
  auto* a = new mxArray_tag;
  a->rows = shape[0];
  a->cols = static_cast<int>(rest);
  a->real.assign(static_cast<std::size_t>(shape[0]) * rest, 0.0);
  if (shape.size() > 2) a->dims = shape;
  return tracked(a);
}

mxArray* mxCreateStructMatrix_700(mwSize m, mwSize n, int nfields, const char** names) {
  if (m < 0 || n < 0 || nfields < 0) standin::abortCall("standin:badSize", "mxCreateStructMatrix: negative size");
  auto* a = new mxArray_tag;
  a->kind = Kind::Struct;
  a->rows = m;
  a->cols = n;
  // The names are copied, so the caller's pointers need to last only for this call, as
  // OwnedArray::structMatrix relies on.
  for (int f = 0; f < nfields; ++f) a->fields.emplace_back(names[f]);
  a->cells.assign(elementCount(a) * a->fields.size(), nullptr);
  return tracked(a);
}

mxArray* mxCreateLogicalScalar(mxLogical value) {
  auto* a = new mxArray_tag;
  a->kind = Kind::Logical;
  a->rows = 1;
  a->cols = 1;
  // Any nonzero value is stored as 1.
  a->logicals.assign(1, value != 0 ? 1 : 0);
  return tracked(a);
}

char* mxArrayToString(const mxArray* a) {
  if (a == nullptr || a->kind != Kind::Char) return nullptr;
  // The extra byte stays zero from the calloc and ends the string, so the copy below adds no NUL.
  // The block belongs to the caller, who gives it back with mxFree. Several rows come out column
  // by column: "ab" over "cd" reads "acbd".
  char* s = static_cast<char*>(trackedCalloc(a->chars.size() + 1, 1));
  if (s != nullptr) std::memcpy(s, a->chars.data(), a->chars.size());
  return s;
}

mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity) {
  if (m < 0 || n < 0) standin::abortCall("standin:badSize", "mxCreateDoubleMatrix: negative dimension");
  auto* a = new mxArray_tag;
  a->rows = m;
  a->cols = n;
  const std::size_t count = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  // Zero-filled, as OwnedArray::doubleMatrix promises its callers.
  a->real.assign(count, 0.0);
  if (complexity == mxCOMPLEX) {
    a->complex = true;
    a->imag.assign(count, 0.0);
  }
  return tracked(a);
}

mxArray* mxCreateString(const char* s) {
  auto* a = new mxArray_tag;
  a->kind = Kind::Char;
  a->chars = s == nullptr ? "" : s;
  // Empty or null text makes a 0 x 0 array, while "ab" makes 1 x 2. The host-side builder text()
  // gives 1 x 0 for an empty string.
  a->rows = a->chars.empty() ? 0 : 1;
  a->cols = static_cast<int>(a->chars.size());
  return tracked(a);
}

void mxDestroyArray(mxArray* a) {
  if (a == nullptr) return;
  if (CallState* call = activeCall()) {
    // During a call only arrays in its set may be destroyed. An input, a value already stored in a
    // struct, or an array destroyed before is counted and left alone, which keeps a plug-in's
    // mistake from corrupting the test process.
    if (call->arrays.erase(a) == 0) {
      ++call->result.badReleases;  // not ours to destroy: leave it alone
      return;
    }
  }
  delete a;
}

void* mxCalloc(size_t count, size_t size) { return trackedCalloc(count, size); }

void mxFree(void* p) {
  if (p == nullptr) return;
  if (CallState* call = activeCall()) {
    // The same rule as in mxDestroyArray: only a block this call obtained and has not yet freed is
    // released.
    if (call->blocks.erase(p) == 0) {
      ++call->result.badReleases;
      return;
    }
  }
  std::free(p);
}

// Serves "rand" only. Failure never shows in the return value: abortCall ends the whole call, so a
// return means success and the status is 0.
int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name) {
  standin::noteHostThread();
  CallState* call = activeCall();
  if (call == nullptr || name == nullptr || std::strcmp(name, "rand") != 0) {
    standin::abortCall("standin:undefinedFunction", "'%s' undefined", name ? name : "");
  }
  // rand(m, n) or rand([m n]); any other call is an error, as in a host.
  double dims[2] = {1.0, 1.0};
  // The one-argument form reads both sizes from a two-element double array, so [3 2] asks for 3 x
  // 2. With no arguments the sizes stay 1 x 1.
  if (nrhs == 1 && prhs[0] != nullptr && mxGetNumberOfElements(prhs[0]) == 2 && mxIsDouble(prhs[0])) {
    dims[0] = prhs[0]->real[0];
    dims[1] = prhs[0]->real[1];
  } else if (nrhs == 2 && mxIsDouble(prhs[0]) && mxIsDouble(prhs[1])) {
    dims[0] = mxGetScalar(prhs[0]);
    dims[1] = mxGetScalar(prhs[1]);
  } else if (nrhs != 0) {
    standin::abortCall("standin:rand", "rand: unsupported arguments");
  }
  for (double& d : dims) {
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(d >= 0.0) || d > 1e9) standin::abortCall("standin:rand", "rand: bad dimensions");
  }
  // With no output wanted nothing is drawn or recorded, so a scripted sequence does not advance.
  if (nlhs < 1) return 0;
  const int m = static_cast<int>(dims[0]);
  const int n = static_cast<int>(dims[1]);
  // Recorded before the draws are served, so a request that fails for want of scripted draws still
  // shows in randCounts.
  call->result.randCounts.push_back(m * n);
  // From here the array counts as the plug-in's, which must return or destroy it like one it
  // created.
  plhs[0] = tracked(call->host.rand(m, n).release());
  for (int i = 1; i < nlhs; ++i) plhs[i] = nullptr;
  return 0;
}

void mexErrMsgTxt(const char* text) {
  standin::noteHostThread();
  // Passed as an argument to "%s", so a percent sign in the text is not taken for a conversion.
  standin::abortCall("", "%s", text ? text : ""); }

void mexErrMsgIdAndTxt(const char* id, const char* format, ...) {
  standin::noteHostThread();
  CallState* call = activeCall();
  char fallback[1024];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // This pass measures the text and also fills the stack buffer, which serves as the message when
  // no call can own a longer string.
  const int size = std::vsnprintf(fallback, sizeof fallback, format, args);
  va_end(args);
  if (call != nullptr && size >= 0) {
    // The full text goes into the CallState and not a local string, whose destructor a long jump
    // would skip.
    call->scratch.resize(static_cast<std::size_t>(size));
    std::vsnprintf(&call->scratch[0], call->scratch.size() + 1, format, copy);
  }
  // Both lists are closed before abortCall, since nothing after it runs.
  va_end(copy);
  standin::abortCall(id ? id : "", "%s", call != nullptr ? call->scratch.c_str() : fallback);
}

int mexPrintf(const char* format, ...) {
  standin::noteHostThread();
  char small[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (size < 0) {
    va_end(copy);
    return 0;
  }
  std::string text;
  // 255 characters still fit in small beside the NUL. From 256 on, the text is formatted again
  // from the copied list into a string of the exact size.
  if (static_cast<std::size_t>(size) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(size));
  } else {
    text.resize(static_cast<std::size_t>(size));
    std::vsnprintf(&text[0], text.size() + 1, format, copy);
  }
  va_end(copy);
  if (CallState* call = activeCall()) {
    call->result.printed += text;
  } else {
    std::fputs(text.c_str(), stdout);
  }
  return size;
}

// Unlike an error, a warning returns to the plug-in, so local strings are fine here. The text is
// recorded in the call's result with its identifier, or goes to stderr outside a call.
void mexWarnMsgIdAndTxt(const char* id, const char* format, ...) {
  standin::noteHostThread();
  va_list args;
  va_start(args, format);
  std::string text = formatted(format, args);
  va_end(args);
  if (CallState* call = activeCall()) {
    // Octave shows a plug-in's warning as "name: text", like its errors.
    call->result.warnings.emplace_back(id ? id : "", call->name + ": " + text);
  } else {
    std::fprintf(stderr, "warning: %s\n", text.c_str());
  }
}

bool utIsInterruptPending(void) {
  standin::noteHostThread();
  CallState* call = activeCall();
  if (call == nullptr) return false;
  // Each poll is counted, even when no interrupt is set up, so a test can check how often a
  // plug-in asks.
  const int polls = ++call->result.interruptPolls;
  // With interruptAfter 3, polls 1 and 2 answer false and the third and all later ones true. The
  // default 0 never interrupts.
  return call->interruptAfter() > 0 && polls >= call->interruptAfter();
}

}  // extern "C"
