/*
 * Reads a NumPy array file into a number table in two stages. It first gathers just enough bytes
 * to hold the header and validates them, then hands the bytes already read beyond the header,
 * followed by the rest of the source, to the raw table parser. The header supplies the byte order
 * and the row count, and the row count is checked against the limit before the data is parsed and
 * against the parsed rows afterwards.
 */
#include "npy_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runner_errors.h"

namespace runner {

namespace {

constexpr char magic[] = "\x93NUMPY";
// Leaves out the terminating null that the array above also holds.
constexpr std::size_t magicBytes = 6;
// NumPy's own headers are a few hundred bytes; anything far beyond is not one.
constexpr std::size_t maxHeaderBytes = std::size_t{1} << 16;

[[noreturn]] void refuse(const std::string& name, const std::string& what) {
  throw InputError(name + ": not a table this runner reads as .npy: " + what);
}

// Goes from the last byte to the first, so bytes 0x76 0x00 give 118. The cast keeps bytes above
// 0x7f from being sign-extended. The caller must make sure that at + count lies within bytes.
std::size_t littleEndian(const std::string& bytes, std::size_t at, std::size_t count) {
  std::size_t value = 0;
  for (std::size_t k = count; k-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

void skipBlanks(const std::string& text, std::size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
}

// The position just after "'key':" (or with double quotes), or npos.
std::size_t valueOf(const std::string& dict, const std::string& key) {
  for (const char quote : {'\'', '"'}) {
    const std::size_t found = dict.find(quote + key + quote);
    if (found == std::string::npos) continue;
    // The 2 covers both quotes: 'shape' found at 40 gives 47, the position after its closing
    // quote.
    std::size_t at = found + key.size() + 2;
    skipBlanks(dict, at);
    if (at < dict.size() && dict[at] == ':') {
      ++at;
      skipBlanks(dict, at);
      return at;
    }
  }
  return std::string::npos;
}

std::string quotedValue(const std::string& dict, std::size_t at, const std::string& name) {
  if (at == std::string::npos || at >= dict.size() || (dict[at] != '\'' && dict[at] != '"')) {
    refuse(name, "its header has no 'descr'");
  }
  // The value must close with the same kind of quote that opened it.
  const std::size_t end = dict.find(dict[at], at + 1);
  if (end == std::string::npos) refuse(name, "its header's 'descr' is not closed");
  return dict.substr(at + 1, end - at - 1);
}

std::vector<std::size_t> shapeValue(const std::string& dict, std::size_t at, const std::string& name) {
  if (at == std::string::npos || at >= dict.size() || dict[at] != '(') refuse(name, "its header has no 'shape'");
  std::vector<std::size_t> shape;
  ++at;
  while (true) {
    skipBlanks(dict, at);
    // The only way out with a result. It is tested before each number, so '(3,)' ends cleanly
    // after its comma, and '()' gives an empty shape that the header check refuses.
    if (at < dict.size() && dict[at] == ')') return shape;
    std::size_t extent = 0;
    const auto [end, error] = std::from_chars(dict.data() + at, dict.data() + dict.size(), extent);
    // A size too large for size_t is reported as an error by from_chars, and a ninth extent is
    // refused so that the list stays short.
    if (error != std::errc() || shape.size() == 8) refuse(name, "its header's 'shape' is not a tuple of sizes");
    shape.push_back(extent);
    at = static_cast<std::size_t>(end - dict.data());
    skipBlanks(dict, at);
    if (at < dict.size() && dict[at] == ',') ++at;
    else if (at >= dict.size() || dict[at] != ')') refuse(name, "its header's 'shape' is not a tuple of sizes");
  }
}

std::string shapeText(const std::vector<std::size_t>& shape) {
  std::string text = "(";
  for (std::size_t k = 0; k < shape.size(); ++k) text += (k ? ", " : "") + std::to_string(shape[k]);
  // Writes one extent as Python does, '(5,)', so the message matches what the user sees in NumPy.
  return text + (shape.size() == 1 ? ",)" : ")");
}

// Hands out `prefix` first, then the rest of `rest`.
class PrefixedSource : public ByteSource {
 public:
  PrefixedSource(std::string first, ByteSource& then) : prefix(std::move(first)), rest(then) {}
  // A call never mixes the two parts: the one that drains the prefix may return fewer bytes than
  // asked for, and the next goes to rest.
  std::size_t read(char* into, std::size_t most) override {
    if (handed < prefix.size()) {
      const std::size_t count = std::min(most, prefix.size() - handed);
      std::memcpy(into, prefix.data() + handed, count);
      handed += count;
      return count;
    }
    return rest.read(into, most);
  }

 private:
  std::string prefix;
  std::size_t handed = 0;
  ByteSource& rest;
};

// Reads from `bytes` until `held` has at least `size` bytes or the input ends.
void readUpTo(ByteSource& bytes, std::string& held, std::size_t size, const StopCheck& stop) {
  std::string piece(readPieceBytes, '\0');
  // Whole pieces are appended, so held may end up longer than size and already contain table data.
  while (held.size() < size) {
    const std::size_t got = bytes.read(piece.data(), piece.size());
    if (got == 0) return;
    stopIfAsked(stop);
    held.append(piece, 0, got);
  }
}

}  // namespace

NpyHeader parseNpyHeader(const std::string& bytes, const std::string& name, std::size_t width) {
  // The 4 covers the two version bytes and the shorter, two-byte header length.
  if (bytes.size() < magicBytes + 4 || bytes.compare(0, magicBytes, magic, magicBytes) != 0) {
    refuse(name, "it does not start as a NumPy array file does");
  }
  const int major = static_cast<unsigned char>(bytes[magicBytes]);
  if (major < 1 || major > 3) refuse(name, "its format version " + std::to_string(major) + " is not 1, 2 or 3");
  // Version 1 stores the header length in two bytes, the later ones in four. A version 1 header of
  // 118 bytes therefore puts the data at 6 + 2 + 2 + 118 = 128.
  const std::size_t lengthBytes = major == 1 ? 2 : 4;
  if (bytes.size() < magicBytes + 2 + lengthBytes) refuse(name, "it ends inside its header");
  const std::size_t headerBytes = littleEndian(bytes, magicBytes + 2, lengthBytes);
  // Must come before the check for a truncated header: parseNpyTable stops reading soon after the
  // limit, and an oversized header would otherwise be reported as a file that ends early.
  if (headerBytes > maxHeaderBytes) {
    refuse(name, "its header of " + std::to_string(headerBytes) + " bytes is longer than the limit of " +
                     std::to_string(maxHeaderBytes));
  }
  NpyHeader header;
  header.dataOffset = magicBytes + 2 + lengthBytes + headerBytes;
  if (bytes.size() < header.dataOffset) refuse(name, "it ends inside its header");
  const std::string dict = bytes.substr(magicBytes + 2 + lengthBytes, headerBytes);

  const std::string type = quotedValue(dict, valueOf(dict, "descr"), name);
  if (type == "<f8") {
    header.order = ByteOrder::little;
  } else if (type == ">f8") {
    header.order = ByteOrder::big;
  } else {
    refuse(name, "it holds '" + type + "' values; only 64-bit floats ('<f8' or '>f8') are read");
  }
  const std::size_t order = valueOf(dict, "fortran_order");
  const bool columnMajor = order != std::string::npos && dict.compare(order, 4, "True") == 0;
  if (order == std::string::npos || (!columnMajor && dict.compare(order, 5, "False") != 0)) {
    refuse(name, "its header has no 'fortran_order' of True or False");
  }
  const std::vector<std::size_t> shape = shapeValue(dict, valueOf(dict, "shape"), name);
  // With width 5, (5,) is one row and (100, 5) is 100 rows, while (100,) and (5, 100) are refused.
  if (shape.size() == 1 && shape[0] == width) {
    header.rows = 1;
  } else if (shape.size() == 2 && shape[1] == width) {
    header.rows = shape[0];
  } else {
    refuse(name, "its shape " + shapeText(shape) + " is not (sets, " + std::to_string(width) + ") or (" +
                     std::to_string(width) + ",)");
  }
  // A single row or column has the same byte sequence in both orders, so it is accepted either
  // way.
  if (columnMajor && header.rows > 1 && width > 1) {
    refuse(name, "it is stored column by column (Fortran order); save it in C order (numpy.ascontiguousarray)");
  }
  header.columns = width;
  return header;
}

NumberTable parseNpyTable(ByteSource& bytes, const std::string& name, std::size_t width, const std::string& meaning,
                          const StopCheck& stop, const TableLimits& limits) {
  std::string held;
  // Twelve bytes hold the magic, the version and the longer form of the header length.
  readUpTo(bytes, held, magicBytes + 6, stop);
  if (held.size() >= magicBytes + 2) {
    const std::size_t lengthBytes = static_cast<unsigned char>(held[magicBytes]) == 1 ? 2 : 4;
    readUpTo(bytes, held, magicBytes + 2 + lengthBytes, stop);
    if (held.size() >= magicBytes + 2 + lengthBytes) {
      const std::size_t headerBytes = littleEndian(held, magicBytes + 2, lengthBytes);
      // Nothing has been validated yet, so the stated length is capped. One byte above the limit
      // is enough, as parseNpyHeader refuses by the stated length.
      readUpTo(bytes, held, magicBytes + 2 + lengthBytes + std::min(headerBytes, maxHeaderBytes + 1), stop);
    }
  }
  const NpyHeader header = parseNpyHeader(held, name, width);
  // Dividing avoids an overflow in rows * width. With a limit of 100 values and width 7, 14 rows
  // pass and 15 are refused. The max keeps a width of 0 from dividing by zero.
  if (header.rows > limits.maxValues / std::max<std::size_t>(width, 1)) {
    throw InputError(name + ": the table holds more than " + std::to_string(limits.maxValues) +
                     " values, the limit (split the sets into several runs)");
  }
  PrefixedSource data(held.substr(header.dataOffset), bytes);
  NumberTable table = parseRawTable(data, name, width, meaning, stop, limits, header.order);
  // Catches data that is shorter or longer than the header promises by whole rows.
  if (table.rows != header.rows) {
    throw InputError(name + ": holds " + std::to_string(table.rows) + " rows of data, but its header says " +
                     std::to_string(header.rows));
  }
  return table;
}

}  // namespace runner
