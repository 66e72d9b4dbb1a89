// trajverdict-run-<model>: checks formulas on many parameter sets of one
// model, on threads and, when started by an MPI launcher, across ranks.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "models/chosen_model.h"
#include "process_group.h"
#include "run_command.h"

namespace {

std::string baseName(const char* path) {
  const std::string text = path != nullptr ? path : "trajverdict-run";
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = baseName(argc > 0 ? argv[0] : nullptr);
  try {
    const runner::ProcessGroup group(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return runner::runCommand(args, program, group, chosenModel());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return runner::exitRunFailed;
  }
}
