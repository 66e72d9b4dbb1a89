// libFuzzer harness for the runner's table readers. Byte 0 picks the format
// (text, raw little-endian, NumPy file) and byte 1 the row width (1 to 8);
// the rest is the file. A read must end with a table or an InputError; a
// table's values must be finite and fill whole rows, and a text table must
// read back to the same bits from its shortest round-trip text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "npy_table.h"
#include "number_table.h"
#include "fuzz_check.h"
#include "runner_errors.h"

namespace {

// Small limits, so that the fuzzer meets them.
const runner::TableLimits kLimits{4096, 512};

runner::NumberTable readTable(int format, const std::string& bytes, std::size_t width) {
  std::istringstream in(bytes);
  runner::StreamSource source(in, "t");
  switch (format) {
    case 0:
      return runner::parseTextTable(source, "t", width, "(v)", {}, kLimits);
    case 1:
      return runner::parseRawTable(source, "t", width, "(v)", {}, kLimits);
    default:
      return runner::parseNpyTable(source, "t", width, "(v)", {}, kLimits);
  }
}

std::string asText(const runner::NumberTable& table) {
  std::string text;
  char value[32];
  for (std::size_t r = 0; r < table.rows; ++r) {
    for (std::size_t c = 0; c < table.width; ++c) {
      std::snprintf(value, sizeof value, "%s%.17g", c == 0 ? "" : ",", table.row(r)[c]);
      text += value;
    }
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int format = data[0] % 3;
  const std::size_t width = 1 + data[1] % 8;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  runner::NumberTable table;
  try {
    table = readTable(format, bytes, width);
  } catch (const runner::InputError& e) {
    fuzzCheck(e.what()[0] == 't' && e.what()[1] == ':', "tables_fuzz", "a refusal that does not name the file");
    return 0;
  }
  fuzzCheck(table.width == width && table.rows > 0 && table.values.size() == table.rows * width, "tables_fuzz", "rows not whole");
  fuzzCheck(table.values.size() <= kLimits.maxValues, "tables_fuzz", "more values than the limit");
  for (double v : table.values) fuzzCheck(std::isfinite(v), "tables_fuzz", "a value that is not finite");
  const std::string text = asText(table);
  std::istringstream again(text);
  const runner::NumberTable reread = runner::parseTextTable(again, "t", width, "(v)");
  fuzzCheck(reread.values.size() == table.values.size(), "tables_fuzz", "the text form has other rows");
  for (std::size_t k = 0; k < table.values.size(); ++k) {
    fuzzCheck(std::signbit(reread.values[k]) == std::signbit(table.values[k]) && reread.values[k] == table.values[k],
              "tables_fuzz", "the text form reads back to other bits");
  }
  return 0;
}
