// Input bytes read in pieces of at most a megabyte, so that a reader can
// check for a stop between pieces and refuse an input beyond its limit
// before holding it.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>

namespace runner {

// Asked between pieces while an input is read; true abandons it.
using StopCheck = std::function<bool()>;

// Thrown when the StopCheck answered true.
class ReadingStopped : public std::runtime_error {
 public:
  ReadingStopped() : std::runtime_error("reading stopped") {}
};

// Throws ReadingStopped when stop is set and answers true.
void stopIfAsked(const StopCheck& stop);

// The largest piece a ByteSource hands out at once: small enough that a stop
// is seen well within every megabyte read.
constexpr std::size_t readPieceBytes = std::size_t{1} << 16;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `most` bytes into `into`; 0 at the end. Throws InputError or ReadingStopped.
  virtual std::size_t read(char* into, std::size_t most) = 0;
};

// A stream (tests, in-memory text).
class StreamSource : public ByteSource {
 public:
  StreamSource(std::istream& in, std::string name) : stream(in), shownName(std::move(name)) {}
  std::size_t read(char* into, std::size_t most) override;

 private:
  std::istream& stream;
  std::string shownName;
};

// A file, FIFO or device opened by name. A signal that interrupts the open
// (a FIFO waits for its writer) or a read is a stop when `stop` says so,
// and the call is repeated otherwise.
class InputFile : public ByteSource {
 public:
  InputFile(const std::string& path, StopCheck stop);
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  std::size_t read(char* into, std::size_t most) override;

 private:
  std::string path;
  StopCheck stop;
  int descriptor = -1;
};

// The whole of a source, refused (InputError naming `name` and the limit)
// beyond maxBytes; the stop is checked after every piece.
std::string readAll(ByteSource& source, const std::string& name, std::size_t maxBytes, const StopCheck& stop);

}  // namespace runner
