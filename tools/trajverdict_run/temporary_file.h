// A new file beside an output, under a name no other file has, removed again
// unless it was renamed into place.
#pragma once

#include <string>

namespace runner {

class TemporaryFile {
 public:
  TemporaryFile() = default;
  // Creates "<leaf>.partial.<pid>" (".<n>" added while that name is taken) in
  // `folder`, shortening the leaf so that the name stays within the folder's
  // file-name limit. permissions: as for open(2). Throws OutputError naming
  // `shownName`.
  TemporaryFile(const std::string& folder, const std::string& leaf, unsigned permissions, const std::string& shownName);
  ~TemporaryFile();
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int descriptor() const { return openDescriptor; }
  const std::string& path() const { return filePath; }
  // Closes the file (reporting a failed close); it stays until renamed or destroyed.
  void close(const std::string& shownName);
  // The file has been renamed: it is no longer removed.
  void release() { filePath.clear(); }

 private:
  void discard() noexcept;
  std::string filePath;
  int openDescriptor = -1;
};

// The temporary name for `leaf`: at most nameMax bytes, cut at a character
// boundary of UTF-8 text when it must be shortened. attempt 0 adds nothing.
std::string temporaryName(const std::string& leaf, long pid, int attempt, std::size_t nameMax);

}  // namespace runner
