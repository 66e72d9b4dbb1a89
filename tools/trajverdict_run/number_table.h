// Tables of doubles, one set of values per row: the parameter sets and the
// initial states the runner reads.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace runner {

struct NumberTable {
  std::size_t rows = 0;
  std::size_t width = 0;
  std::vector<double> values;  // row after row

  const double* row(std::size_t r) const { return values.data() + r * width; }
};

// A path ending in ".f64" or ".bin" holds raw little-endian doubles, row
// after row; any other path holds text.
bool isRawTablePath(const std::string& path);

// Asked every few thousand rows while a table is read; true abandons it.
using StopCheck = std::function<bool()>;

// Thrown when the StopCheck answered true.
class ReadingStopped : public std::runtime_error {
 public:
  ReadingStopped() : std::runtime_error("reading stopped") {}
};

// Reads a table of exactly `width` values per row; `meaning` names one value
// in messages ("parameters"). Throws InputError naming file, line and column.
NumberTable readNumberTable(const std::string& path, std::size_t width, const std::string& meaning,
                            const StopCheck& stop = {});

// The two formats from a stream; `name` is the file's name in messages.
// Text: one row per line, values separated by commas and/or blanks; lines
// that are blank or start with '#' or '%' are skipped.
NumberTable parseTextTable(std::istream& text, const std::string& name, std::size_t width,
                           const std::string& meaning, const StopCheck& stop = {});
NumberTable parseRawTable(std::istream& bytes, const std::string& name, std::size_t width,
                          const std::string& meaning, const StopCheck& stop = {});

// The whole file as bytes; throws InputError when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace runner
