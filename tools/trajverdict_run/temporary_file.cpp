/*
 * Creates a uniquely named file and ties its removal to the lifetime of a TemporaryFile. The
 * caller writes through descriptor(), calls close(), renames the file and then calls release().
 * Without release() the destructor unlinks the path.
 */
#include "temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "runner_errors.h"

namespace runner {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// pathconf returns -1 both on failure and when there is no limit; NAME_MAX then applies.
std::size_t nameLimit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : static_cast<std::size_t>(NAME_MAX);
}

}  // namespace

std::string temporaryName(const std::string& leaf, long pid, int attempt, std::size_t nameMax) {
  std::string tail = ".partial." + std::to_string(pid);
  if (attempt > 0) tail += "." + std::to_string(attempt);
  std::size_t keep = leaf.size();
  if (keep + tail.size() > nameMax) {
    // With nameMax 255 and a 13-byte tail, 242 bytes of a long leaf stay. leaf[keep] is the first
    // byte dropped, so a continuation byte there means the cut splits a character and must move
    // back.
    keep = nameMax > tail.size() ? nameMax - tail.size() : 0;
    while (keep > 0 && isContinuationByte(leaf[keep])) --keep;
  }
  return leaf.substr(0, keep) + tail;
}

TemporaryFile::TemporaryFile(const std::string& folder, const std::string& leaf, unsigned permissions,
                             const std::string& shownName) {
  const std::size_t nameMax = nameLimit(folder);
  const std::string prefix = folder == "/" ? folder : folder + "/";
  // A name left by an earlier process with this id, or a twin output whose
  // shortened name is the same, moves on to the next attempt.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = prefix + temporaryName(leaf, static_cast<long>(::getpid()), attempt, nameMax);
    // O_EXCL makes the name check and the creation one step, so an existing file is never opened.
    const int opened = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, permissions);
    if (opened >= 0) {
      filePath = candidate;
      openDescriptor = opened;
      return;
    }
    if (errno != EEXIST && errno != EINTR) break;
  }
  throw OutputError(shownName + ": cannot create a file beside it: " + std::strerror(errno));
}

TemporaryFile::~TemporaryFile() { discard(); }

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : filePath(std::exchange(other.filePath, {})), openDescriptor(std::exchange(other.openDescriptor, -1)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed and removed before the other is taken over.
    discard();
    filePath = std::exchange(other.filePath, {});
    openDescriptor = std::exchange(other.openDescriptor, -1);
  }
  return *this;
}

void TemporaryFile::close(const std::string& shownName) {
  // Cleared before closing, so that discard() cannot close the same descriptor again after a
  // failure.
  const int closing = std::exchange(openDescriptor, -1);
  if (closing >= 0 && ::close(closing) != 0) {
    throw OutputError(shownName + ": cannot write: " + std::strerror(errno));
  }
}

void TemporaryFile::discard() noexcept {
  if (openDescriptor >= 0) ::close(std::exchange(openDescriptor, -1));
  // An empty path means released, moved from or never created.
  if (!filePath.empty()) ::unlink(std::exchange(filePath, {}).c_str());
}

}  // namespace runner
