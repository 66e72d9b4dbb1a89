/*
 * Supplies input bytes in bounded pieces from a stream or a file descriptor, and gathers a whole
 * source under a size limit. A stop surfaces as an exception, raised between pieces or when a
 * signal interrupts a system call, so callers need no return code for it.
 */
#include "input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runner_errors.h"

namespace runner {

void stopIfAsked(const StopCheck& stop) {
  if (stop && stop()) throw ReadingStopped();
}

std::size_t StreamSource::read(char* into, std::size_t most) {
  stream.read(into, static_cast<std::streamsize>(std::min(most, readPieceBytes)));
  // Reaching the end sets only eof and fail, so a short last piece is still returned through
  // gcount.
  if (stream.bad()) throw InputError(shownName + ": cannot read: " + std::strerror(errno));
  return static_cast<std::size_t>(stream.gcount());
}

InputFile::InputFile(const std::string& name, StopCheck check) : path(name), stop(std::move(check)) {
  while ((descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) < 0) {
    // An interrupted open is retried unless the stop check says otherwise; other errors are final.
    // A throw here leaves no descriptor to close.
    if (errno != EINTR) throw InputError(path + ": cannot open: " + std::strerror(errno));
    stopIfAsked(stop);
  }
}

InputFile::~InputFile() {
  if (descriptor >= 0) ::close(descriptor);
}

std::size_t InputFile::read(char* into, std::size_t most) {
  while (true) {
    const ssize_t got = ::read(descriptor, into, std::min(most, readPieceBytes));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw InputError(path + ": cannot read: " + std::strerror(errno));
    stopIfAsked(stop);
  }
}

std::string readAll(ByteSource& source, const std::string& name, std::size_t maxBytes, const StopCheck& stop) {
  std::string whole;
  std::string piece(readPieceBytes, '\0');
  while (const std::size_t got = source.read(piece.data(), piece.size())) {
    stopIfAsked(stop);
    // The subtraction cannot wrap, since whole never grows past maxBytes. With a limit of 10 and 8
    // bytes held, a piece of 3 exceeds the remaining 2 and is refused before it is appended.
    if (got > maxBytes - whole.size()) {
      throw InputError(name + ": is larger than " + std::to_string(maxBytes) + " bytes, the limit for this input");
    }
    whole.append(piece, 0, got);
  }
  return whole;
}

}  // namespace runner
