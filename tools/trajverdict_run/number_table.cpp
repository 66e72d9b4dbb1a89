/*
 * Reads a file of numbers into a NumberTable of finite doubles, choosing the format by the path's
 * ending. Text arrives in pieces that are cut into lines, and each line holding data goes through
 * parseLine, which appends its fields to the table's values. Raw bytes are decoded eight at a
 * time, and the row count follows from the total size at the end. Both readers ask the stop check
 * after each piece and throw on bad input rather than return part of a table.
 */
#include "number_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "npy_table.h"
#include "text/number_text.h"
#include "runner_errors.h"

namespace runner {

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test comes first: for a text shorter than the tail the subtraction would wrap around.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void failAt(const std::string& name, std::size_t line, std::size_t column, const std::string& what) {
  throw InputError(name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what);
}

std::string ordinalValue(std::size_t k) { return "value " + std::to_string(k); }

// One field as a finite double, read as every table and data file is.
double parseField(const std::string& field, const std::string& name, std::size_t line, std::size_t column,
                  std::size_t k) {
  double value = 0.0;
  switch (text::readNumber(field, value)) {
    case text::NumberReading::number: break;
    case text::NumberReading::outOfRange: failAt(name, line, column, ordinalValue(k) + " is out of range: '" + field + "'");
    case text::NumberReading::notANumber: failAt(name, line, column, ordinalValue(k) + " is not a number: '" + field + "'");
    case text::NumberReading::notFinite: failAt(name, line, column, ordinalValue(k) + " is not finite: '" + field + "'");
  }
  return value;
}

// Appends the values of one data line; separators are a comma, blanks, or a
// comma with blanks around it. An empty field (",,") is an error.
void parseLine(const std::string& text, const std::string& name, std::size_t line, std::size_t width,
               const std::string& meaning, std::vector<double>& values) {
  std::size_t count = 0;
  std::size_t at = 0;
  const std::size_t n = text.size();
  bool afterComma = false;  // a comma promises another value
  while (true) {
    while (at < n && isBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < n && text[at] != ',' && !isBlank(text[at])) ++at;
    // Catches a doubled comma and also a comma that ends the line: for "1,2," the loop comes back
    // with at == n == 4 and reports value 3 as empty at column 5. A blank line would fail here
    // too, so endLine filters those out first.
    if (at == start) failAt(name, line, start + 1, ordinalValue(count + 1) + " is empty");
    ++count;
    // Tested before the field is parsed, so a surplus field counts as a wrong row length even when
    // it is not a number.
    if (count > width) {
      failAt(name, line, start + 1,
             "row has more than " + std::to_string(width) + " values, expected " + std::to_string(width) + " " + meaning);
    }
    values.push_back(parseField(text.substr(start, at - start), name, line, start + 1, count));
    while (at < n && isBlank(text[at])) ++at;
    afterComma = at < n && text[at] == ',';
    if (afterComma) ++at;
    if (!afterComma && at == n) break;
  }
  if (count < width) {
    failAt(name, line, n + 1,
           "row has " + std::to_string(count) + " values, expected " + std::to_string(width) + " " + meaning);
  }
}

bool isSkippedLine(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  // Only a marker that comes first makes a comment line: in "1 # x" the '#' reaches parseLine as a
  // field.
  return at == text.size() || text[at] == '#' || text[at] == '%';
}

}  // namespace

bool isRawTablePath(const std::string& path) { return endsWith(path, ".f64") || endsWith(path, ".bin"); }

bool isNpyTablePath(const std::string& path) { return endsWith(path, ".npy"); }

std::size_t lineLimit(const TableLimits& limits, std::size_t width) {
  // With the default limits the product wins above 16384 values per row: 20000 values allow
  // 1,280,000 bytes instead of 1,048,576.
  return std::max(limits.maxLineBytes, width * 64);
}

NumberTable parseTextTable(ByteSource& text, const std::string& name, std::size_t width, const std::string& meaning,
                           const StopCheck& stop, const TableLimits& limits) {
  NumberTable table;
  table.width = width;
  const std::size_t longest = lineLimit(limits, width);
  std::size_t line = 1;
  std::string content;
  // Finishes the line gathered in content. Skipped lines add no row but still advance the line
  // number, so messages point at the line in the file.
  const auto endLine = [&] {
    if (!content.empty() && content.back() == '\r') content.pop_back();
    if (!isSkippedLine(content)) {
      // Tested with the full width before parsing, so values never grows past maxValues: with a
      // limit of 10 and a width of 4, the third row is refused at 8 + 4.
      if (table.values.size() + width > limits.maxValues) {
        failAt(name, line, 1,
               "the table holds more than " + std::to_string(limits.maxValues) +
                   " values, the limit (split the sets into several runs)");
      }
      parseLine(content, name, line, width, meaning, table.values);
      ++table.rows;
    }
    content.clear();
    ++line;
  };
  std::string piece(readPieceBytes, '\0');
  while (const std::size_t got = text.read(piece.data(), piece.size())) {
    stopIfAsked(stop);
    for (std::size_t at = 0; at < got;) {
      const char* begin = piece.data() + at;
      const void* newline = std::memchr(begin, '\n', got - at);
      const std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin) : got - at;
      // The search ends at the newline, so a zero byte is charged to the line it is on. Its column
      // includes the bytes carried over from earlier pieces: 5 in content and a zero at offset 2
      // give column 8.
      if (const void* zero = std::memchr(begin, '\0', length)) {
        failAt(name, line, content.size() + static_cast<std::size_t>(static_cast<const char*>(zero) - begin) + 1,
               "binary data in a text table (raw doubles need a .f64 or .bin name)");
      }
      // Tested before the append, so a file without newlines cannot make content longer than
      // longest.
      if (content.size() + length > longest) {
        failAt(name, line, longest + 1,
               "the line is longer than " + std::to_string(longest) + " bytes, the limit for rows of " +
                   std::to_string(width) + " values");
      }
      content.append(begin, length);
      at += length;
      if (newline) {
        endLine();
        ++at;
      }
    }
  }
  // A last line without a newline is still in content; after a final newline content is empty and
  // no extra line is parsed.
  if (!content.empty()) endLine();
  if (table.rows == 0) throw InputError(name + ": holds no rows of values");
  return table;
}

// The width must be at least 1, as the row arithmetic divides by it. The total size is known only
// after the last piece, so a value that is not finite is reported before a wrong size.
NumberTable parseRawTable(ByteSource& bytes, const std::string& name, std::size_t width, const std::string& meaning,
                          const StopCheck& stop, const TableLimits& limits, ByteOrder order) {
  const bool bigEndian = order == ByteOrder::big;
  const std::size_t rowBytes = width * sizeof(double);
  NumberTable table;
  table.width = width;
  std::string piece(readPieceBytes, '\0');
  std::string carried;  // the bytes of a value split between pieces
  std::size_t total = 0;
  while (const std::size_t got = bytes.read(piece.data(), piece.size())) {
    stopIfAsked(stop);
    total += got;
    carried.append(piece, 0, got);
    const std::size_t whole = carried.size() / 8;
    if (table.values.size() + whole > limits.maxValues) {
      throw InputError(name + ": the table holds more than " + std::to_string(limits.maxValues) +
                       " values, the limit (split the sets into several runs)");
    }
    for (std::size_t at = 0; at + 8 <= carried.size(); at += 8) {
      // Assembled byte by byte, so the file means the same on any host.
      std::uint64_t bits = 0;
      // Takes the most significant byte first, which is the eighth in a little-endian file. For
      // 1.0, stored there as six zero bytes, F0 and 3F, k = 0 reads 3F and k = 1 reads F0,
      // building 3FF0000000000000.
      for (int k = 0; k < 8; ++k) {
        const int b = bigEndian ? k : 7 - k;
        bits = (bits << 8) | static_cast<unsigned char>(carried[at + static_cast<std::size_t>(b)]);
      }
      double value = 0.0;
      std::memcpy(&value, &bits, sizeof value);
      // The index alone gives the position for the message: with a width of 3, i = 7 is row 3,
      // value 2, byte 56.
      const std::size_t i = table.values.size();
      if (!std::isfinite(value)) {
        throw InputError(name + ": row " + std::to_string(i / width + 1) + ", value " + std::to_string(i % width + 1) +
                         " (byte " + std::to_string(i * 8) + ") is not finite");
      }
      table.values.push_back(value);
    }
    // Leaves at most 7 bytes, the start of a value that the next piece completes.
    carried.erase(0, whole * 8);
  }
  if (total == 0) throw InputError(name + ": holds no rows of values");
  // rowBytes is a multiple of 8, so this also catches a value cut off at the end: 52 bytes at a
  // width of 3 are two rows of 24 and 4 bytes over.
  if (total % rowBytes != 0) {
    throw InputError(name + ": size " + std::to_string(total) + " bytes is not a multiple of " +
                     std::to_string(rowBytes) + " (" + std::to_string(width) + (bigEndian ? " big" : " little") +
                     "-endian doubles, " + meaning +
                     ", per row)");
  }
  table.rows = total / rowBytes;
  return table;
}

NumberTable parseTextTable(std::istream& text, const std::string& name, std::size_t width, const std::string& meaning,
                           const StopCheck& stop, const TableLimits& limits) {
  StreamSource source(text, name);
  return parseTextTable(source, name, width, meaning, stop, limits);
}

NumberTable parseRawTable(std::istream& bytes, const std::string& name, std::size_t width, const std::string& meaning,
                          const StopCheck& stop, const TableLimits& limits) {
  StreamSource source(bytes, name);
  return parseRawTable(source, name, width, meaning, stop, limits);
}

NumberTable readNumberTable(const std::string& path, std::size_t width, const std::string& meaning,
                            const StopCheck& stop, const TableLimits& limits) {
  InputFile file(path, stop);
  if (isNpyTablePath(path)) return parseNpyTable(file, path, width, meaning, stop, limits);
  return isRawTablePath(path) ? parseRawTable(file, path, width, meaning, stop, limits)
                              : parseTextTable(file, path, width, meaning, stop, limits);
}

}  // namespace runner
