#include "pending_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "runner_errors.h"

namespace runner {

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void failWrite(const std::string& path, const char* doing) {
  throw OutputError(path + ": cannot " + doing + ": " + std::strerror(errno));
}

void writeAll(std::FILE* file, const std::string& contents, const std::string& path) {
  if (std::fwrite(contents.data(), 1, contents.size(), file) != contents.size()) failWrite(path, "write");
  if (std::fflush(file) != 0) failWrite(path, "write");
}

}  // namespace

PendingOutput::PendingOutput(std::string path, std::string contents) : finalPath(std::move(path)) {
  if (finalPath == "-") {
    standardOutput = std::move(contents);
    return;
  }
  // The process id keeps ranks or jobs that share a folder apart.
  const std::string temporary = finalPath + ".partial." + std::to_string(::getpid());
  std::unique_ptr<std::FILE, CloseFile> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) failWrite(finalPath, "create a file beside it");
  temporaryPath = temporary;
  writeAll(file.get(), contents, finalPath);
  if (std::fclose(file.release()) != 0) failWrite(finalPath, "write");
}

PendingOutput::~PendingOutput() {
  if (!committed && !temporaryPath.empty()) std::remove(temporaryPath.c_str());
}

void PendingOutput::commit() {
  if (finalPath == "-") {
    writeAll(stdout, standardOutput, "standard output");
  } else if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
    failWrite(finalPath, "rename the finished file into place");
  }
  committed = true;
}

}  // namespace runner
