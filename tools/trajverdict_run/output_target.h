// Where an output path leads, decided before anything is written: a file
// that is replaced whole by a rename, or something that is written through
// (a device, a FIFO, a standard stream) because replacing it would destroy it.
#pragma once

#include <sys/types.h>

#include <string>

namespace runner {

struct OutputTarget {
  enum class Kind {
    newFile,      // nothing there yet: written beside `path` and renamed to it
    regularFile,  // a regular file: replaced by a rename at `path`
    writeThrough, // a device or FIFO: opened as named and written into
    stream,       // one of this process's standard streams: written to `descriptor`
  };
  Kind kind = Kind::newFile;
  // The file to rename to, symbolic links resolved (newFile, regularFile), or
  // the path as given (writeThrough).
  std::string path;
  int descriptor = -1;  // stream only
  // Identity of an existing file (all kinds but newFile).
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;

  bool replaced() const { return kind == Kind::newFile || kind == Kind::regularFile; }
};

// Resolves a user's output path ("-" is standard output). Symbolic links are
// followed to the file they name, also when that file does not exist yet.
// Throws OutputError for a folder, a loop of links, or a path that cannot be
// looked at.
OutputTarget resolveOutput(const std::string& path);

// True when both lead to the same file (same device and inode, or the same
// resolved path when not created yet).
bool sameFile(const OutputTarget& a, const OutputTarget& b);

// Refuses, before a run, outputs it could not write: a folder, or --out and
// --status leading to one file that a rename would replace (UsageError).
// Devices, FIFOs and standard streams may be shared: both tables go there.
void checkOutputs(const std::string& outPath, const std::string& statusPath);

// The folder part of a path ("." when it has none) and the name after it.
std::string folderOf(const std::string& path);
std::string leafOf(const std::string& path);

}  // namespace runner
