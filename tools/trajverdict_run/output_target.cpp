#include "output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runner_errors.h"

namespace runner {

namespace {

// The kernel's own limit on links followed while resolving one path.
constexpr int maxLinks = 40;

[[noreturn]] void failResolve(const std::string& path, const std::string& what) {
  throw OutputError(path + ": cannot write there: " + what);
}

// The absolute path with every link resolved, or empty when it does not exist.
std::string resolvedPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// A path that does not exist yet, in a folder whose links are resolved, so
// that two spellings of one new file compare equal.
std::string newFilePath(const std::string& path) {
  const std::string folder = resolvedPath(folderOf(path));
  if (folder.empty()) return path;  // creating the file will fail and say why
  return (folder == "/" ? folder : folder + "/") + leafOf(path);
}

// Follows a link that points to nothing to the name it would create.
std::string danglingTarget(const std::string& link) {
  std::string at = link;
  for (int followed = 0; followed < maxLinks; ++followed) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) return at;
    if (!S_ISLNK(info.st_mode)) return at;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
    if (length < 0) failResolve(link, std::strerror(errno));
    target.resize(static_cast<std::size_t>(length));
    at = !target.empty() && target[0] == '/' ? target : folderOf(at) + "/" + target;
  }
  failResolve(link, std::strerror(ELOOP));
}

void copyIdentity(const struct stat& info, OutputTarget& target) {
  target.device = info.st_dev;
  target.inode = info.st_ino;
  target.mode = info.st_mode;
  target.owner = info.st_uid;
  target.group = info.st_gid;
}

// The standard stream (1 or 2) that is this very file, or -1.
int streamOf(const struct stat& info) {
  for (int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (::fstat(descriptor, &open) == 0 && open.st_dev == info.st_dev && open.st_ino == info.st_ino) {
      return descriptor;
    }
  }
  return -1;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputTarget resolveOutput(const std::string& path) {
  OutputTarget target;
  if (path == "-") {
    struct stat info {};
    if (::fstat(STDOUT_FILENO, &info) != 0) failResolve("standard output", std::strerror(errno));
    copyIdentity(info, target);
    target.kind = OutputTarget::Kind::stream;
    target.descriptor = STDOUT_FILENO;
    target.path = path;
    return target;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) failResolve(path, std::strerror(errno));
    target.kind = OutputTarget::Kind::newFile;
    target.path = newFilePath(danglingTarget(path));
    return target;
  }
  copyIdentity(info, target);
  if (S_ISDIR(info.st_mode)) failResolve(path, "it is a folder");
  // A file this process already writes as a standard stream (a redirection,
  // /dev/stdout) is written at the stream's position, not replaced under it.
  if (const int descriptor = streamOf(info); descriptor >= 0) {
    target.kind = OutputTarget::Kind::stream;
    target.descriptor = descriptor;
    target.path = path;
    return target;
  }
  if (!S_ISREG(info.st_mode)) {
    target.kind = OutputTarget::Kind::writeThrough;
    target.path = path;
    return target;
  }
  target.kind = OutputTarget::Kind::regularFile;
  target.path = resolvedPath(path);
  if (target.path.empty()) failResolve(path, std::strerror(errno));
  return target;
}

void checkOutputs(const std::string& outPath, const std::string& statusPath) {
  const OutputTarget out = resolveOutput(outPath);
  if (statusPath.empty()) return;
  const OutputTarget status = resolveOutput(statusPath);
  if (sameFile(out, status) && (out.replaced() || status.replaced())) {
    throw UsageError("--status " + statusPath + " and --out " + outPath + " are the same file; name two different files");
  }
}

bool sameFile(const OutputTarget& a, const OutputTarget& b) {
  const bool aExists = a.kind != OutputTarget::Kind::newFile;
  const bool bExists = b.kind != OutputTarget::Kind::newFile;
  if (aExists != bExists) return false;
  if (!aExists) return a.path == b.path;
  return a.device == b.device && a.inode == b.inode;
}

}  // namespace runner
