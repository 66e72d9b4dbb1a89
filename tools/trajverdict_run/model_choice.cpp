/*
 * Separates the model choice from the rest of the command line and formats the list of models
 * shown to users. Arguments that do not name a model pass through in their order, for a later
 * parser to judge.
 */
#include "model_choice.h"

#include "runner_errors.h"

namespace runner {

std::string builtModelList(const std::vector<const models::Model*>& built) {
  std::size_t width = 0;
  for (const models::Model* m : built) width = std::max(width, m->name.size());
  std::string list;
  for (const models::Model* m : built) {
    // Pads names to a common column: with a longest name of 7 characters, a name of 5 gets 5
    // blanks and the longest gets 3.
    list += "  " + m->name + std::string(width + 3 - m->name.size(), ' ') + m->description + " (" +
            std::to_string(m->stateCount) + " states, " + std::to_string(m->paramCount) + " parameters)\n";
  }
  return list;
}

ModelChoice chooseModel(const std::vector<std::string>& args, const std::vector<const models::Model*>& built) {
  ModelChoice choice;
  bool named = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    if (args[i] == "--model") {
      if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError("--model needs a value");
      // Steps over the value so that it does not land in rest. The next argument is taken even if
      // it starts with a dash, so '--model --help' looks for a model called '--help'.
      name = args[++i];
    } else if (args[i].rfind("--model=", 0) == 0) {
      name = args[i].substr(8);
      if (name.empty()) throw UsageError("--model needs a value");
    } else {
      choice.rest.push_back(args[i]);
      continue;
    }
    // Checked before the lookup, so repeating the same name is refused too.
    if (named) throw UsageError("--model is given twice");
    named = true;
    for (const models::Model* m : built) {
      if (m->name == name) choice.model = m;
    }
    if (choice.model == nullptr) {
      throw UsageError("--model '" + name + "' is not a built model; the built models:\n" + builtModelList(built));
    }
  }
  return choice;
}

}  // namespace runner
