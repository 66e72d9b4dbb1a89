/*
 * Delivers an output in two steps. The constructor resolves the path and, for a file to be
 * replaced, writes, syncs and closes a temporary file in the same folder; for a stream, device or
 * FIFO it only holds the contents. commit then renames the temporary file or writes the held
 * contents out. A failure before the rename leaves a file already at the final name as it was.
 */
#include "pending_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "runner_errors.h"

namespace runner {

namespace {

[[noreturn]] void failWrite(const std::string& name, const char* doing) {
  throw OutputError(name + ": cannot " + doing + ": " + std::strerror(errno));
}

// A file-size limit (ulimit -f) then fails the write with EFBIG instead of
// ending the process with SIGXFSZ before it can clean up.
class FileSizeSignalIgnored {
 public:
  // The signal's handling belongs to the whole process, so the old setting is saved here and put
  // back by the destructor.
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous);
  }
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction previous {};
};

void throwIfStopped(const std::function<bool()>& stopped, const std::string& name) {
  if (stopped && stopped()) throw OutputError(name + ": interrupted while writing");
}

void writeAll(int descriptor, const std::string& contents, const std::string& name,
              const std::function<bool()>& stopped) {
  const FileSizeSignalIgnored noSizeSignal;
  std::size_t done = 0;
  while (done < contents.size()) {
    // One call may take only part of the bytes: when 4096 of 10000 are taken, the next call sends
    // 5904 from offset 4096.
    const ssize_t wrote = ::write(descriptor, contents.data() + done, contents.size() - done);
    // EINTR means that this call wrote nothing, so the same bytes are sent again unless a stop was
    // asked for.
    if (wrote < 0 && errno == EINTR) {
      throwIfStopped(stopped, name);
      continue;
    }
    if (wrote <= 0) failWrite(name, "write");
    done += static_cast<std::size_t>(wrote);
  }
}

// A device or FIFO opened as named; a FIFO waits for its reader, and a
// signal while it waits is a stop like any other.
class OpenedThrough {
 public:
  OpenedThrough(const std::string& path, const std::string& name, const std::function<bool()>& stopped) {
    while ((descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)) < 0) {
      if (errno != EINTR) failWrite(name, "open");
      throwIfStopped(stopped, name);
    }
  }
  ~OpenedThrough() {
    if (descriptor >= 0) ::close(descriptor);
  }
  OpenedThrough(const OpenedThrough&) = delete;
  OpenedThrough& operator=(const OpenedThrough&) = delete;

  void close(const std::string& name) {
    // The member becomes -1 before the result is looked at, so the destructor does not close the
    // same number again when this throws.
    if (::close(std::exchange(descriptor, -1)) != 0) failWrite(name, "write");
  }
  int descriptor = -1;
};

}  // namespace

PendingOutput::PendingOutput(std::string path, std::string contents, std::function<bool()> stop)
    : shownName(path == "-" ? "standard output" : path), target(resolveOutput(path)), stopped(std::move(stop)) {
  if (!target.replaced()) {
    heldContents = std::move(contents);
    return;
  }
  // A replaced file keeps its permissions (and, where allowed, its owner).
  const unsigned permissions = target.kind == OutputTarget::Kind::regularFile ? (target.mode & 07777) : 0666;
  temporary = TemporaryFile(folderOf(target.path), leafOf(target.path), permissions, shownName);
  if (target.kind == OutputTarget::Kind::regularFile) {
    // Unlike the mode given when a file is created, fchmod is not narrowed by the umask.
    if (::fchmod(temporary.descriptor(), target.mode & 07777) != 0) failWrite(shownName, "keep its permissions");
    [[maybe_unused]] const int ignored = ::fchown(temporary.descriptor(), target.owner, target.group);
  }
  writeAll(temporary.descriptor(), contents, shownName, stopped);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file. EINVAL says that the file does not support syncing and is let pass.
  if (::fsync(temporary.descriptor()) != 0 && errno != EINVAL) failWrite(shownName, "write");
  temporary.close(shownName);
}

void PendingOutput::commit() {
  switch (target.kind) {
    case OutputTarget::Kind::stream:
      // Text still buffered in stdio goes out first; write bypasses those buffers and would
      // overtake it.
      std::fflush(nullptr);
      writeAll(target.descriptor, heldContents, shownName, stopped);
      break;
    case OutputTarget::Kind::writeThrough: {
      OpenedThrough device(target.path, shownName, stopped);
      writeAll(device.descriptor, heldContents, shownName, stopped);
      device.close(shownName);
      break;
    }
    case OutputTarget::Kind::newFile:
    case OutputTarget::Kind::regularFile:
      if (std::rename(temporary.path().c_str(), target.path.c_str()) != 0) {
        failWrite(shownName, "rename the finished file into place");
      }
      temporary.release();
      break;
  }
}

}  // namespace runner
