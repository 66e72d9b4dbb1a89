// An output file written whole beside its final name and renamed into place
// only on commit, so that readers never see a partial file.
#pragma once

#include <string>

namespace runner {

class PendingOutput {
 public:
  // Writes contents to a temporary file next to path ("-": nothing yet, the
  // contents go to standard output on commit). Throws OutputError.
  PendingOutput(std::string path, std::string contents);
  // Removes the temporary file unless committed.
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  // Renames the file into place (or writes standard output). Throws OutputError.
  void commit();

 private:
  std::string finalPath;
  std::string temporaryPath;
  std::string standardOutput;  // the contents, when finalPath is "-"
  bool committed = false;
};

}  // namespace runner
