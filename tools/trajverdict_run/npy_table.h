// Tables in NumPy's array files (numpy.save): a header names the element
// type with its byte order, the layout and the shape, so a table written on
// a big-endian machine reads the same and a wrong shape is caught.
#pragma once

#include <cstddef>
#include <string>

#include "input_file.h"
#include "number_table.h"

namespace runner {

// What the header of a .npy file says.
struct NpyHeader {
  ByteOrder order = ByteOrder::little;
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::size_t dataOffset = 0;  // bytes before the first value
};

// The header at the start of `bytes` (at least its first dataOffset bytes,
// or all of a shorter file). Accepts versions 1 to 3 holding 64-bit floats
// ('<f8' or '>f8'), in C order (or any order for one row or one column),
// of shape (rows, width) or (width,). Throws InputError naming `name`.
NpyHeader parseNpyHeader(const std::string& bytes, const std::string& name, std::size_t width);

// The table of a .npy file; refuses a header that does not fit `width`, or
// data that is not exactly as long as the header says.
NumberTable parseNpyTable(ByteSource& bytes, const std::string& name, std::size_t width, const std::string& meaning,
                          const StopCheck& stop = {}, const TableLimits& limits = {});

}  // namespace runner
