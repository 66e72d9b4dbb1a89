// An output file written whole beside its final name and renamed into place
// only on commit, so that readers never see a partial file. What must not be
// replaced (a device, a FIFO, a standard stream) is written into on commit
// instead; a symbolic link is followed to the file it names.
#pragma once

#include <functional>
#include <string>

#include "output_target.h"
#include "temporary_file.h"

namespace runner {

class PendingOutput {
 public:
  // Writes contents to a temporary file next to the file path leads to ("-":
  // standard output; nothing is written before commit when the output is
  // written through). stopped is asked when a write or an open is
  // interrupted by a signal; true abandons the output. Throws OutputError.
  PendingOutput(std::string path, std::string contents, std::function<bool()> stopped = {});
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  // Renames the file into place (or writes it through). Throws OutputError;
  // the temporary file is gone whatever happens, unless committed.
  void commit();

 private:
  std::string shownName;  // the path as given, for messages
  OutputTarget target;
  std::string heldContents;  // written on commit, when not via a temporary file
  TemporaryFile temporary;
  std::function<bool()> stopped;
};

}  // namespace runner
