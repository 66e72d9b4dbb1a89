/*
 * Captures what a callable writes to descriptor 2 by pointing it at a temporary file, then reads
 * that file back and deletes it. A scoped object keeps a duplicate of the old descriptor, so the
 * stream is restored before the file is read or an exception from the callable is passed on.
 */
#include "standard_error.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace support {
namespace {

// Sends descriptor 2 to `capture` until destroyed.
class Redirect {
 public:
  explicit Redirect(int capture) : saved_(dup(STDERR_FILENO)) {
    // Text buffered before the switch belongs to the old stream, not to the capture.
    std::fflush(stderr);
    if (saved_ < 0 || dup2(capture, STDERR_FILENO) < 0) throw std::runtime_error("cannot redirect standard error");
  }
  ~Redirect() {
    // Flush while descriptor 2 still points at the capture, or the body's last buffered text would
    // go to the restored stream.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int saved_;
};

}  // namespace

std::string standardErrorOf(const std::function<void()>& body) {
  char name[] = "/tmp/standard_error_XXXXXX";
  const int capture = mkstemp(name);
  if (capture < 0) throw std::runtime_error("cannot create a file for standard error");
  try {
    Redirect redirect(capture);
    body();
  } catch (...) {
    close(capture);
    std::remove(name);
    throw;
  }
  close(capture);
  std::ifstream in(name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(name);
  return text;
}

}  // namespace support
