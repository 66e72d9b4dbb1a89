// Tables of doubles, one set of values per row: the parameter sets and the
// initial states the runner reads.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "input_file.h"

namespace runner {

struct NumberTable {
  std::size_t rows = 0;
  std::size_t width = 0;
  std::vector<double> values;  // row after row

  const double* row(std::size_t r) const { return values.data() + r * width; }
};

// A path ending in ".f64" or ".bin" holds raw little-endian doubles, row
// after row; one ending in ".npy" a NumPy array file (its header names the
// byte order and the shape); any other path holds text.
bool isRawTablePath(const std::string& path);
bool isNpyTablePath(const std::string& path);

enum class ByteOrder { little, big };

// What a table may hold at most: values in all, and bytes on one text line
// (at least maxLineBytes, more for rows so wide that they need it).
struct TableLimits {
  std::size_t maxValues = std::size_t{1} << 28;  // 2 GiB of doubles
  std::size_t maxLineBytes = std::size_t{1} << 20;
};

// The line limit for rows of `width` values: room for 64 bytes per value.
std::size_t lineLimit(const TableLimits& limits, std::size_t width);

// Reads a table of exactly `width` values per row; `meaning` names one value
// in messages ("parameters"). Throws InputError naming file, line and column,
// ReadingStopped when the stop check (asked after every piece of at most a
// megabyte, and when a FIFO's open or a read is interrupted) answered true.
NumberTable readNumberTable(const std::string& path, std::size_t width, const std::string& meaning,
                            const StopCheck& stop = {}, const TableLimits& limits = {});

// The two formats from a source; `name` is the file's name in messages.
// Text: one row per line, values separated by commas and/or blanks; lines
// that are blank or start with '#' or '%' are skipped.
NumberTable parseTextTable(ByteSource& text, const std::string& name, std::size_t width, const std::string& meaning,
                           const StopCheck& stop = {}, const TableLimits& limits = {});
NumberTable parseRawTable(ByteSource& bytes, const std::string& name, std::size_t width, const std::string& meaning,
                          const StopCheck& stop = {}, const TableLimits& limits = {},
                          ByteOrder order = ByteOrder::little);
// The same from a stream (in-memory text).
NumberTable parseTextTable(std::istream& text, const std::string& name, std::size_t width,
                           const std::string& meaning, const StopCheck& stop = {}, const TableLimits& limits = {});
NumberTable parseRawTable(std::istream& bytes, const std::string& name, std::size_t width,
                          const std::string& meaning, const StopCheck& stop = {}, const TableLimits& limits = {});

}  // namespace runner
