// The C++ side of the stand-in host, for tests and tools: build arguments,
// load a plug-in by its file name (or take a linked-in entry), call it as a
// host does, and read back its outputs, console text, error and draw calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/standin/standin_mex.h"

namespace standin {

struct ArrayDeleter {
  void operator()(mxArray* a) const;
};
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

enum class Kind { Double, Single, Int32, Logical, Char, Cell, Struct };

// Arrays owned by the caller. Values are column-major.
Array matrix(int rows, int cols, std::vector<double> values);
Array row(std::vector<double> values);
Array scalar(double value);
Array empty(int rows, int cols);
Array text(const std::string& s);                         // 1 x k char row
Array charMatrix(int rows, int cols, const std::string& columnMajor);
Array cell(int rows, int cols, std::vector<Array> cells);  // a null entry is an unset cell
Array strings(const std::vector<std::string>& texts);      // 1 x k cell of char rows
Array ofKind(Kind kind, int rows, int cols);               // zero-filled, any class
Array complexMatrix(int rows, int cols);
Array sparseMatrix(int rows, int cols, std::vector<double> nonzeros);
Array array(std::vector<int> dims, std::vector<double> values);  // any number of dimensions
Array logical(bool value);
// A 1 x 1 struct with these fields, in order (a null value is an unset field).
Array structOf(std::vector<std::pair<std::string, Array>> fields);
// A rows x cols struct array with these field names, every field unset.
Array structMatrix(int rows, int cols, const std::vector<std::string>& names);
void setField(mxArray* s, int index, const std::string& name, Array value);

std::vector<double> values(const mxArray* a);
int rows(const mxArray* a);
int cols(const mxArray* a);
std::vector<int> dims(const mxArray* a);
bool isLogical(const mxArray* a);
std::vector<bool> logicals(const mxArray* a);
std::string textOf(const mxArray* a);   // the characters of a char array, column-major
std::vector<std::string> fieldNames(const mxArray* a);
// Field `name` of element `index` of a struct array; null when unset or absent.
const mxArray* field(const mxArray* a, int index, const std::string& name);

// Host operations made, while a call was in progress, from a thread other
// than the call's: a host allows none. Counted over the whole process.
int offThreadHostCalls();

using MexFunction = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// A plug-in loaded from its file, named after the file as a host names it.
class Plugin {
 public:
  explicit Plugin(const std::string& path);  // throws std::runtime_error
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const std::string& name() const { return name_; }
  MexFunction entry() const { return entry_; }

 private:
  void* handle_ = nullptr;
  MexFunction entry_ = nullptr;
  std::string name_;
};

// How mexErrMsgTxt leaves the plug-in: by a C++ exception (the default), or by
// a long jump that skips the plug-in's frames without running destructors.
enum class Unwinding { Exception, LongJump };

struct CallResult {
  std::vector<Array> outputs;  // plhs[0], plhs[1], ...; null where nothing was stored
  bool failed = false;
  std::string errorId;
  std::string errorMessage;  // as Octave shows it: "name: text"
  std::string printed;       // everything mexPrintf wrote
  std::vector<std::pair<std::string, std::string>> warnings;  // (identifier, text) of each warning
  int interruptPolls = 0;    // how often the call asked whether to stop
  std::vector<int> randCounts;  // the count asked of each "rand" call, in order
  int leakedArrays = 0;  // created during the call, neither returned nor destroyed
  int leakedBlocks = 0;  // mxCalloc blocks and strings never given back
  int badReleases = 0;   // releases of memory the call did not own

  const mxArray* out(std::size_t i = 0) const { return i < outputs.size() ? outputs[i].get() : nullptr; }
  bool clean() const { return leakedArrays == 0 && leakedBlocks == 0 && badReleases == 0; }
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // "rand" draws uniform doubles in [0, 1) from a seeded generator...
  void seed(std::uint64_t seed);
  // ...or serves exactly these values, in order, and fails a call that asks for more...
  void scriptDraws(std::vector<double> draws);
  // ...or answers every call with what reply returns for the count asked.
  void scriptRand(std::function<Array(int count)> reply);

  void setZeroSizeAllocationsNull(bool on);  // mxCalloc of 0 bytes answers null
  void setAllocationsFail(bool on);          // every mxCalloc answers null
  void setUnwinding(Unwinding how);
  // The user presses Ctrl-C once the call has asked this many times whether
  // to stop (0: asks are answered "no" for ever); it then stays pending.
  void interruptAfterPolls(int polls);

  CallResult call(const Plugin& plugin, int nlhs, const std::vector<const mxArray*>& args);
  CallResult call(const std::string& name, MexFunction entry, int nlhs,
                  const std::vector<const mxArray*>& args);

  // Serves one "rand" request; used by the host's mexCallMATLAB.
  Array rand(int rows, int cols);

 private:
  std::mt19937_64 generator_;
  std::vector<double> script_;
  std::size_t scriptNext_ = 0;
  bool scripted_ = false;
  std::function<Array(int)> reply_;
  bool zeroSizeNull_ = false;
  bool allocationsFail_ = false;
  Unwinding unwinding_ = Unwinding::Exception;
  int interruptAfter_ = 0;

  friend struct CallState;
};

}  // namespace standin
