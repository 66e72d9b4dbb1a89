// libFuzzer harness for the argument readers of every plug-in. The input
// builds a stand-in host call: byte 0 picks the plug-in (trajverdict,
// trajverdict_batch, penrank, blendstep), byte 1 the number of inputs, and
// each input is read from the bytes that follow (see readArray). The call
// must end either with a result or with a clean host error named after the
// plug-in, and leave nothing behind; long runs are ended by a scripted
// Ctrl-C, which must end them cleanly too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/standin/standin_host.h"

namespace {

struct Target {
  const char* name;
  const char* path;
  int interruptAfterPolls;  // the batch polls every 100 ms, the others every step
};

const Target kTargets[] = {
    {"trajverdict", TRAJVERDICT_PATH, 400},
    {"trajverdict_batch", TRAJVERDICT_BATCH_PATH, 3},
    {"penrank", PENRANK_PATH, 400},
    {"blendstep", BLENDSTEP_PATH, 400},
};

// The bytes of one input, consumed from the front; zeros once used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  bool empty() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Values that reach the corners of every reader.
double valueOf(std::uint8_t b) {
  static const double table[] = {0,   1,    -1,   0.5, 2.9,  -0.5, 3,    4,      100,  1e9,
                                 48,  197,  32,   105, 2,    1e300, 5e-324, -1e-3, 1.5,  2147483645,
                                 NAN, INFINITY, -INFINITY, 0.25, 10, 7, 0.9, -2, 2147483648.0, -3e9};
  constexpr std::size_t n = sizeof table / sizeof table[0];
  return table[b % n];
}

std::string textOf(Bytes& in) {
  static const char* const pieces[] = {"[1,0,2]", "G", "F", "I", "X", "{3}", "{0}", "(", ")", "&", "|", "~",
                                       "U",       "!", "[", "]", ",", "-1", "quiet", "threads", "integration",
                                       "fresh", "continuous", "progress", "trajectory", "true"};
  constexpr std::size_t n = sizeof pieces / sizeof pieces[0];
  std::string text;
  for (int k = in.next() % 8; k > 0; --k) {
    const std::uint8_t b = in.next();
    if (b < 200) {
      text += pieces[b % n];
    } else {
      text += static_cast<char>(in.next());  // any byte, NUL included
    }
  }
  return text;
}

standin::Array readArray(Bytes& in, int depth);

std::vector<double> valuesOf(Bytes& in, std::size_t count) {
  const double fill = valueOf(in.next());
  std::vector<double> v(count, fill);
  for (int k = in.next() % 4; k > 0 && count > 0; --k) v[in.next() % count] = valueOf(in.next());
  return v;
}

// Sizes near those the plug-ins expect (the models' state and parameter counts).
int sizeOf(std::uint8_t b) {
  static const int table[] = {0, 1, 2, 3, 4, 5, 32, 48, 105, 197, 2, 1};
  return table[b % (sizeof table / sizeof table[0])];
}

standin::Array readArray(Bytes& in, int depth) {
  const std::uint8_t kind = in.next() % 11;
  const int rows = sizeOf(in.next());
  const int cols = sizeOf(in.next());
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  switch (kind) {
    case 0:
      return standin::matrix(rows, cols, valuesOf(in, count));
    case 1:
      return standin::scalar(valueOf(in.next()));
    case 2:
      return standin::text(textOf(in));
    case 3: {
      std::vector<standin::Array> cells;
      const int n = in.next() % 4;
      for (int k = 0; k < n; ++k) {
        cells.push_back(depth < 2 && in.next() % 4 == 0 ? readArray(in, depth + 1) : standin::text(textOf(in)));
      }
      return standin::cell(1, n, std::move(cells));
    }
    case 4: {
      std::vector<std::pair<std::string, standin::Array>> fields;
      static const char* const names[] = {"quiet", "integration", "threads", "progress", "trajectory", "Quiet", "x"};
      for (int k = in.next() % 3; k > 0; --k) {
        const std::string name = names[in.next() % 7];
        bool repeated = false;
        for (const auto& f : fields) repeated = repeated || f.first == name;
        if (!repeated) fields.emplace_back(name, depth < 2 ? readArray(in, depth + 1) : nullptr);
      }
      return standin::structOf(std::move(fields));
    }
    case 5:
      return standin::logical(in.next() % 2 == 1);
    case 6: {
      const int middle = cols % 3 + 1;
      return standin::array({rows, middle, 2}, valuesOf(in, static_cast<std::size_t>(rows * middle * 2)));
    }
    case 7:
      return standin::ofKind(static_cast<standin::Kind>(in.next() % 7), rows, cols);
    case 8:
      return standin::complexMatrix(rows, cols);
    case 9:
      return standin::sparseMatrix(rows, cols, {});
    default:
      return standin::structMatrix(rows % 3, cols % 3, {"quiet"});
  }
}

[[noreturn]] void fail(const char* plugin, const std::string& what) {
  std::fprintf(stderr, "arguments_fuzz: %s: %s\n", plugin, what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const Target& target = kTargets[in.next() % 4];
  static std::vector<std::unique_ptr<standin::Plugin>> plugins;
  if (plugins.empty()) {
    for (const Target& t : kTargets) plugins.push_back(std::make_unique<standin::Plugin>(t.path));
  }
  const standin::Plugin& plugin = *plugins[static_cast<std::size_t>(&target - kTargets)];

  const int count = in.next() % 10;
  std::vector<standin::Array> args;
  for (int k = 0; k < count; ++k) args.push_back(readArray(in, 0));
  std::vector<const mxArray*> list;
  for (const standin::Array& a : args) list.push_back(a.get());

  standin::Host host;
  host.seed(in.next());
  host.setUnwinding(in.next() % 2 == 0 ? standin::Unwinding::Exception : standin::Unwinding::LongJump);
  host.interruptAfterPolls(target.interruptAfterPolls);
  const standin::CallResult r = host.call(plugin, 1 + in.next() % 2, list);

  if (!r.clean()) {
    fail(target.name, "left " + std::to_string(r.leakedArrays) + " arrays and " + std::to_string(r.leakedBlocks) +
                          " blocks behind, " + std::to_string(r.badReleases) + " bad releases");
  }
  if (r.failed) {
    const std::string prefix = std::string(target.name) + ": ";
    if (r.errorMessage.rfind(prefix, 0) != 0) fail(target.name, "error not named: " + r.errorMessage);
    if (r.errorId.find("internalError") != std::string::npos || r.errorId.find("outOfMemory") != std::string::npos) {
      fail(target.name, "unclean error " + r.errorId + ": " + r.errorMessage);
    }
    if (!r.errorId.empty() && r.errorId.rfind(std::string(target.name) + ":", 0) != 0) {
      fail(target.name, "identifier of another function: " + r.errorId);
    }
  } else if (r.out(0) == nullptr) {
    fail(target.name, "succeeded without a result");
  }
  return 0;
}
