// A fresh temporary folder for a test's input and output files; it goes,
// with everything in it, when the object does.
#pragma once

#include <string>

namespace support {

class ScratchFolder {
 public:
  // A new folder below $TMPDIR (or /tmp) whose name starts with `prefix`.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of `name` inside the folder.
  std::string path(const std::string& name) const;
  void write(const std::string& name, const std::string& text) const;
  // The file's whole text; empty when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::string folder;
};

}  // namespace support
