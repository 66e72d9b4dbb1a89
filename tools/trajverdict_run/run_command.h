// One command line of trajverdict-run, end to end.
#pragma once

#include <string>
#include <vector>

#include "models/model.h"
#include "process_group.h"

namespace runner {

// Exit statuses (see --help); an interrupt exits with 128 + the signal.
enum ExitStatus { exitDone = 0, exitRunFailed = 1, exitUsage = 2, exitBadInput = 3, exitBadOutput = 4 };

// Every rank of the group calls it with the same arguments; returns this
// process's exit status. Messages go to standard error as "program: ...".
int runCommand(const std::vector<std::string>& args, const std::string& program, const ProcessGroup& group,
               const models::Model& model);

}  // namespace runner
