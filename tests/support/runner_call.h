// The runner's command in this process, as a single rank, on a model value
// made by the test (for test programs that link runner_command).
#pragma once

#include <string>
#include <vector>

#include "models/model.h"
#include "process_group.h"
#include "run_command.h"

namespace support {

inline int runRunner(const std::vector<std::string>& args, const std::string& program, const models::Model& model) {
  int argc = 1;
  char name[] = "test";
  char* argvStorage[] = {name, nullptr};
  char** argv = argvStorage;
  const runner::ProcessGroup group(argc, argv);
  return runner::runCommand(args, program, group, model);
}

}  // namespace support
