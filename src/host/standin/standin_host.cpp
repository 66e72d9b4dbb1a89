// The stand-in host's sessions, plug-in loading and array builders.
#include "host/standin/standin_host.h"

#include <dlfcn.h>

#include <atomic>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "host/standin/standin_array.h"
#include "host/standin/standin_call.h"

namespace standin {
namespace {

// The stand-in's C operations have no context argument, as in a real host, so
// the call in progress is found here. Set only for the duration of Host::call.
thread_local CallState* active = nullptr;
// Calls in progress in the process, and host operations from other threads.
std::atomic<int> callsInProgress{0};
std::atomic<int> offThreadCalls{0};

// Marks state as this thread's call for the scope's lifetime. It lives in Host::call, above the
// setjmp in invoke, so its destructor runs even after a long jump.
class ActiveCall {
 public:
  explicit ActiveCall(CallState* state) : previous_(active) {
    active = state;
    ++callsInProgress;
  }
  ~ActiveCall() {
    --callsInProgress;
    // Restoring the earlier call, not null, lets a call made inside another on the same thread end
    // without hiding the outer one.
    active = previous_;
  }
  ActiveCall(const ActiveCall&) = delete;
  ActiveCall& operator=(const ActiveCall&) = delete;

 private:
  CallState* previous_;
};

// Sets class and size but leaves the value storage empty, so each builder must fill the vector its
// kind uses. Arrays made here are not in any CallState::arrays; mexCallMATLAB adds the one it gets
// from Host::rand itself.
Array make(Kind kind, int rows, int cols) {
  if (rows < 0 || cols < 0) throw std::invalid_argument("negative dimension");
  Array a(new mxArray_tag);
  a->kind = kind;
  a->rows = rows;
  a->cols = cols;
  return a;
}

std::size_t count(int rows, int cols) {
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

// Runs the plug-in; returns once it has returned or ended through an error.
// In long-jump mode nothing between here and the error call may own memory.
void invoke(CallState& state, MexFunction entry, int nlhs, mxArray** plhs, int nrhs,
            const mxArray** prhs) {
  // setjmp answers 0 on the first pass, which runs the plug-in. After abortCall's longjmp it
  // answers 1, so the entry is not run again and control falls to the return.
  if (state.unwinding() == Unwinding::LongJump) {
    if (setjmp(state.jump) == 0) entry(nlhs, plhs, nrhs, prhs);
    return;
  }
  // Only CallAborted ends here, with the error already recorded in state.result. Any other
  // exception goes on to the caller of Host::call.
  try {
    entry(nlhs, plhs, nrhs, prhs);
  } catch (const CallAborted&) {
  }
}

}  // namespace

CallState* activeCall() { return active; }

void noteHostThread() {
  // A thread with no call of its own counts only while another thread has one in progress.
  // Building arguments before a call therefore adds nothing.
  if (active == nullptr && callsInProgress.load() > 0) ++offThreadCalls;
}

// The count is never reset, so a test should compare readings from before and after its call.
int offThreadHostCalls() { return offThreadCalls.load(); }

void abortCall(const char* id, const char* format, ...) {
  // A plain stack buffer, because a long jump from this function runs no destructors. Text beyond
  // 1023 characters is cut off.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  CallState* call = active;
  if (call == nullptr) {
    std::fprintf(stderr, "stand-in host: error outside a call: %s\n", text);
    std::abort();
  }
  // Octave shows a plug-in's error as "name: text", without a final newline.
  std::string& message = call->result.errorMessage;
  // The message goes into the CallState, which belongs to Host::call's frame and outlives both
  // ways out. The temporaries of this expression are gone before the jump below.
  message = call->name + ": " + text;
  // One final newline is dropped: "bad\n" from a plug-in named f is reported as "f: bad".
  if (!message.empty() && message.back() == '\n') message.pop_back();
  call->result.errorId = id;
  call->result.failed = true;
  if (call->unwinding() == Unwinding::LongJump) std::longjmp(call->jump, 1);
  throw CallAborted{};
}

void ArrayDeleter::operator()(mxArray* a) const { delete a; }

Array matrix(int rows, int cols, std::vector<double> values) {
  if (values.size() != count(rows, cols)) throw std::invalid_argument("matrix: wrong number of values");
  Array a = make(Kind::Double, rows, cols);
  a->real = std::move(values);
  return a;
}

Array row(std::vector<double> values) {
  // The size is read before the call because the order in which the arguments are evaluated, the
  // move included, is not fixed.
  const int n = static_cast<int>(values.size());
  return matrix(1, n, std::move(values));
}

Array scalar(double value) { return matrix(1, 1, {value}); }

Array empty(int rows, int cols) { return matrix(rows, cols, std::vector<double>(count(rows, cols))); }

Array text(const std::string& s) { return charMatrix(1, static_cast<int>(s.size()), s); }

Array charMatrix(int rows, int cols, const std::string& columnMajor) {
  if (columnMajor.size() != count(rows, cols)) throw std::invalid_argument("charMatrix: wrong size");
  Array a = make(Kind::Char, rows, cols);
  a->chars = columnMajor;
  return a;
}

Array cell(int rows, int cols, std::vector<Array> cells) {
  // Checked before any release(), so that on a throw the unique_ptrs still free every cell.
  if (cells.size() != count(rows, cols)) throw std::invalid_argument("cell: wrong number of cells");
  Array a = make(Kind::Cell, rows, cols);
  for (Array& c : cells) a->cells.push_back(c.release());
  return a;
}

Array strings(const std::vector<std::string>& texts) {
  std::vector<Array> cells;
  for (const std::string& t : texts) cells.push_back(text(t));
  return cell(1, static_cast<int>(texts.size()), std::move(cells));
}

// Char arrays are filled with spaces, cells start unset and a struct gets no fields. Single and
// Int32 keep their values as doubles in real, but mxGetPr refuses them because it looks at the
// kind.
Array ofKind(Kind kind, int rows, int cols) {
  Array a = make(kind, rows, cols);
  if (kind == Kind::Char) {
    a->chars.assign(count(rows, cols), ' ');
  } else if (kind == Kind::Cell) {
    a->cells.assign(count(rows, cols), nullptr);
  } else if (kind == Kind::Logical) {
    a->logicals.assign(count(rows, cols), 0);
  } else if (kind == Kind::Struct) {
    // no fields
  } else {
    a->real.assign(count(rows, cols), 0.0);
  }
  return a;
}

Array complexMatrix(int rows, int cols) {
  Array a = empty(rows, cols);
  a->complex = true;
  a->imag.assign(count(rows, cols), 0.0);
  return a;
}

// real holds just the nonzeros and may be shorter than rows * cols; their positions are not
// recorded. Code that walks real must use its own size.
Array sparseMatrix(int rows, int cols, std::vector<double> nonzeros) {
  if (nonzeros.size() > count(rows, cols)) throw std::invalid_argument("sparseMatrix: too many values");
  Array a = make(Kind::Double, rows, cols);
  a->sparse = true;
  a->real = std::move(nonzeros);
  return a;
}

Array array(std::vector<int> dims, std::vector<double> values) {
  if (dims.size() < 2) throw std::invalid_argument("array: at least two dimensions");
  std::size_t n = 1;
  for (int d : dims) {
    if (d < 0) throw std::invalid_argument("array: negative dimension");
    n *= static_cast<std::size_t>(d);
  }
  if (values.size() != n) throw std::invalid_argument("array: wrong number of values");
  // Dimensions past the first are folded into cols, as mxGetN reports them: {2, 3, 4} has n = 24,
  // giving 2 rows and 12 columns. The divisor 1 avoids dividing by zero when there are no rows.
  Array a = make(Kind::Double, dims[0], static_cast<int>(n / (dims[0] == 0 ? 1 : static_cast<std::size_t>(dims[0]))));
  // With no rows n is 0 and says nothing about the columns, so they are multiplied out separately:
  // {0, 3, 2} becomes 0 x 6.
  if (dims[0] == 0) {
    std::size_t rest = 1;
    for (std::size_t k = 1; k < dims.size(); ++k) rest *= static_cast<std::size_t>(dims[k]);
    a->cols = static_cast<int>(rest);
  }
  if (dims.size() > 2) a->dims = std::move(dims);
  a->real = std::move(values);
  return a;
}

Array logical(bool value) {
  Array a = make(Kind::Logical, 1, 1);
  a->logicals.assign(1, value ? 1 : 0);
  return a;
}

Array structMatrix(int rows, int cols, const std::vector<std::string>& names) {
  Array a = make(Kind::Struct, rows, cols);
  a->fields = names;
  a->cells.assign(count(rows, cols) * names.size(), nullptr);
  return a;
}

// Takes ownership of value and deletes what the slot held before. An index past the end makes at()
// throw, and an unknown name throws below; in both cases value still frees itself.
void setField(mxArray* s, int index, const std::string& name, Array value) {
  for (std::size_t f = 0; f < s->fields.size(); ++f) {
    if (s->fields[f] != name) continue;
    // With 2 fields, field 0 of element 1 is slot 1 * 2 + 0 = 2.
    mxArray*& slot = s->cells.at(static_cast<std::size_t>(index) * s->fields.size() + f);
    delete slot;
    slot = value.release();
    return;
  }
  throw std::invalid_argument("setField: no field " + name);
}

// The names must be in place first, since setField looks each one up. If a name occurs twice, both
// values go to its first slot: the later one replaces the earlier, and the second slot stays null.
Array structOf(std::vector<std::pair<std::string, Array>> fields) {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.first);
  Array s = structMatrix(1, 1, names);
  for (auto& f : fields) setField(s.get(), 0, f.first, std::move(f.second));
  return s;
}

// Copies real whatever the kind: a logical, char, cell or struct array gives an empty vector, a
// sparse one just its nonzeros.
std::vector<double> values(const mxArray* a) { return a == nullptr ? std::vector<double>() : a->real; }

std::vector<int> dims(const mxArray* a) {
  if (a == nullptr) return {};
  // The dims member is filled only beyond two dimensions; otherwise rows and cols are the whole
  // shape.
  if (!a->dims.empty()) return a->dims;
  return {a->rows, a->cols};
}

bool isLogical(const mxArray* a) { return a != nullptr && a->kind == Kind::Logical; }

std::vector<bool> logicals(const mxArray* a) {
  std::vector<bool> out;
  if (a != nullptr) {
    for (mxLogical v : a->logicals) out.push_back(v != 0);
  }
  return out;
}

std::string textOf(const mxArray* a) { return a == nullptr ? std::string() : a->chars; }

std::vector<std::string> fieldNames(const mxArray* a) {
  return a == nullptr ? std::vector<std::string>() : a->fields;
}

// The pointer is borrowed: the struct still owns the value, so it must not be deleted and ends
// with the struct or the next setField on that slot.
const mxArray* field(const mxArray* a, int index, const std::string& name) {
  if (a == nullptr || a->kind != Kind::Struct || index < 0 || static_cast<std::size_t>(index) >= count(a->rows, a->cols)) {
    return nullptr;
  }
  for (std::size_t f = 0; f < a->fields.size(); ++f) {
    if (a->fields[f] == name) return a->cells[static_cast<std::size_t>(index) * a->fields.size() + f];
  }
  return nullptr;
}
int rows(const mxArray* a) { return a == nullptr ? 0 : a->rows; }
int cols(const mxArray* a) { return a == nullptr ? 0 : a->cols; }

Plugin::Plugin(const std::string& path) {
  // RTLD_NOW resolves the plug-in's functions here, so a missing one fails the load and not a
  // later call. RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded later.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) throw std::runtime_error("cannot load " + path + ": " + dlerror());
  entry_ = reinterpret_cast<MexFunction>(dlsym(handle_, "mexFunction"));
  if (entry_ == nullptr) {
    // The destructor does not run for an object whose constructor throws, so the handle is closed
    // by hand.
    dlclose(handle_);
    throw std::runtime_error(path + " exports no mexFunction");
  }
  const std::size_t slash = path.find_last_of('/');
  name_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cut at the first dot, after the directories are gone: "build/f.x.mex" is named "f".
  name_ = name_.substr(0, name_.find('.'));
}

// A copy of entry() must not be called after this, since its code may be unloaded.
Plugin::~Plugin() { dlclose(handle_); }

// A fixed start value makes the draws of a host that was never seeded repeat from run to run.
Host::Host() : generator_(5489u) {}
Host::~Host() = default;

// Clears both other sources as well, because rand asks reply_ first, then the script, and uses the
// generator last.
void Host::seed(std::uint64_t seed) {
  generator_.seed(seed);
  scripted_ = false;
  reply_ = nullptr;
}

void Host::scriptDraws(std::vector<double> draws) {
  script_ = std::move(draws);
  scriptNext_ = 0;
  scripted_ = true;
  reply_ = nullptr;
}

// An empty function here puts the generator back in use, since scripted_ is cleared too.
void Host::scriptRand(std::function<Array(int)> reply) {
  reply_ = std::move(reply);
  scripted_ = false;
}

void Host::setZeroSizeAllocationsNull(bool on) { zeroSizeNull_ = on; }
void Host::setAllocationsFail(bool on) { allocationsFail_ = on; }
void Host::setUnwinding(Unwinding how) { unwinding_ = how; }
void Host::interruptAfterPolls(int polls) { interruptAfter_ = polls; }

Array Host::rand(int rows, int cols) {
  const std::size_t n = count(rows, cols);
  // The reply is told the number of draws, not the shape, and its array is handed on as it is.
  if (reply_) return reply_(static_cast<int>(n));
  // Checked before the result is allocated: abortCall may jump past this frame, and a request that
  // is too large uses up none of the script. scriptNext_ never passes the script's size, so the
  // subtraction cannot wrap.
  if (scripted_ && script_.size() - scriptNext_ < n) {
    abortCall("standin:rand", "rand: the scripted draws are used up");
  }
  Array a = matrix(rows, cols, std::vector<double>(n));
  for (double& u : a->real) {
    if (scripted_) {
      u = script_[scriptNext_++];
    } else {
      u = static_cast<double>(generator_() >> 11) * 0x1.0p-53;  // 53 random bits: [0, 1)
    }
  }
  return a;
}

CallResult Host::call(const Plugin& plugin, int nlhs, const std::vector<const mxArray*>& args) {
  return call(plugin.name(), plugin.entry(), nlhs, args);
}

CallResult Host::call(const std::string& name, MexFunction entry, int nlhs,
                      const std::vector<const mxArray*>& args) {
  CallState state(*this, name);
  // A host always offers at least one output slot.
  std::vector<mxArray*> plhs(static_cast<std::size_t>(nlhs < 1 ? 1 : nlhs), nullptr);
  std::vector<const mxArray*> prhs(args);
  {
    // The scope closes before the cleanup below, which then runs with this call no longer active.
    ActiveCall scope(&state);
    invoke(state, entry, nlhs, plhs.data(), static_cast<int>(prhs.size()), prhs.data());
  }
  CallResult& result = state.result;
  for (mxArray* out : plhs) {
    // An array handed back is no leak, so it leaves the set before the rest is counted and
    // deleted. Without this it would be freed twice.
    if (out != nullptr) state.arrays.erase(out);
    if (result.failed) {
      delete out;  // a failed call returns nothing
    } else {
      // Null slots are kept too, so that outputs[i] still matches plhs[i].
      result.outputs.emplace_back(out);
    }
  }
  // Like a real host, free whatever the call left behind, and count it.
  result.leakedArrays = static_cast<int>(state.arrays.size());
  for (mxArray* a : state.arrays) delete a;
  result.leakedBlocks = static_cast<int>(state.blocks.size());
  for (void* p : state.blocks) std::free(p);
  // result is a reference into state, so a plain return would try to copy it, which its unique_ptr
  // outputs forbid.
  return std::move(result);
}

}  // namespace standin
