// trajverdict-run: checks formulas on many parameter sets of a model, on
// threads and, when started by an MPI launcher, across ranks. The one
// runner takes the model with --model NAME; the per-model builds
// trajverdict-run-<model> (CHOSEN_MODEL) are the same command for one model.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "model_choice.h"
#include "process_group.h"
#include "run_command.h"
#include "runner_errors.h"
#ifdef CHOSEN_MODEL
#include "models/chosen_model.h"
#endif

namespace {

std::string baseName(const char* path) {
  const std::string text = path != nullptr ? path : "trajverdict-run";
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

#ifndef CHOSEN_MODEL
// The runner's own lines when no model is named: how to name one, and which
// there are.
int withoutModel(const std::vector<std::string>& args, const std::string& program, const runner::ProcessGroup& group) {
  bool help = false;
  for (const std::string& a : args) help = help || a == "--help" || a == "-h";
  if (group.rank() != 0) return help ? runner::exitDone : runner::exitUsage;
  const std::string models = runner::builtModelList(models::builtModels());
  if (help) {
    std::printf("Usage: %s --model NAME --params FILE --x0 FILE --formulas FILE --nsteps N --dt DT [options]\n\n"
                "Checks bounded temporal formulas on many parameter sets of the model NAME;\n"
                "'%s --model NAME --help' describes everything. The built models:\n%s",
                program.c_str(), program.c_str(), models.c_str());
    return runner::exitDone;
  }
  std::fprintf(stderr, "%s: --model NAME is required (see --help); the built models:\n%s", program.c_str(),
               models.c_str());
  return runner::exitUsage;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::string program = baseName(argc > 0 ? argv[0] : nullptr);
  try {
    const runner::ProcessGroup group(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef CHOSEN_MODEL
    return runner::runCommand(args, program, group, chosenModel());
#else
    runner::ModelChoice choice;
    try {
      choice = runner::chooseModel(args, models::builtModels());
    } catch (const runner::UsageError& e) {
      if (group.rank() == 0) std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
      return runner::exitUsage;
    }
    if (choice.model == nullptr) return withoutModel(choice.rest, program, group);
    return runner::runCommand(choice.rest, program, group, *choice.model);
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return runner::exitRunFailed;
  }
}
