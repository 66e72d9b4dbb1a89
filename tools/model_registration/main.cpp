// model_registration --name N --out FILE --params FILE --x0 FILE
//                    --names FILE
//                    [--description TEXT] [--time-unit TEXT] [--straight-line yes]
//                    [--differentiable yes]
//                    [--solver FILE] [--derived FILE]
//
// --solver: the model's default relative and absolute tolerance (a data
// file of two values); --derived: what the unit defines beside odefun:
// "derive" and the indexes of the derived parameters when it defines
// derive(), "events" when it defines modelEvents(), "time" when its odefun
// reads its time (comment lines only when none of these).
// --differentiable: the unit's odefun is templated and defines
// derivatives() (models/templated_odefun.h).
//
// Writes the registration unit of a model (see registration_source.h). The
// file is rewritten only when its contents change, so that builds do not
// recompile what did not change.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data_values.h"
#include "name_table.h"
#include "registration_source.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw registration::InputError(path + ": cannot be read");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream old(path, std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw registration::InputError(path + ": cannot be written");
}

// "derive j k ...", "events" and "time", each on a line of its own; '%'
// lines are comments.
void readDerived(const std::string& text, const std::string& name, registration::ModelFacts& facts) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '%') continue;
    if (word == "events" || word == "time") {
      (word == "events" ? facts.events : facts.readsTime) = true;
      if (words >> word) throw registration::InputError(name + ": '" + word + "' after '" + line + "'");
      continue;
    }
    if (word != "derive") {
      throw registration::InputError(name + ": '" + word + "' where 'derive', 'events' or 'time' was expected");
    }
    facts.derives = true;
    while (words >> word) {
      const int j = std::atoi(word.c_str());
      if (j < 1 || std::to_string(j) != word) throw registration::InputError(name + ": '" + word + "' is no parameter index");
      facts.derivedParams.push_back(j);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::map<std::string, std::string> options;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) {
        options[args[i]] = args[i + 1];
        ++i;
      } else {
        throw registration::InputError("unexpected argument '" + args[i] + "'");
      }
    }
    for (const char* required : {"--name", "--out", "--names", "--params", "--x0"}) {
      if (options.count(required) == 0) throw registration::InputError(std::string(required) + " is missing");
    }
    registration::ModelFacts facts;
    facts.name = options["--name"];
    facts.description = options["--description"];
    facts.timeUnit = options["--time-unit"];
    facts.straightLineRhs = options["--straight-line"] == "yes";
    facts.differentiable = options["--differentiable"] == "yes";
    facts.names = registration::parseNameTable(readFile(options["--names"]), options["--names"]);
    facts.defaultParams = registration::parseDataValues(readFile(options["--params"]), options["--params"]);
    facts.defaultX0 = registration::parseDataValues(readFile(options["--x0"]), options["--x0"]);
    if (options.count("--solver") > 0) {
      const std::vector<double> t = registration::parseDataValues(readFile(options["--solver"]), options["--solver"]);
      if (t.size() != 2 || !(t[0] > 0.0) || !(t[1] > 0.0)) {
        throw registration::InputError(options["--solver"] + ": two positive tolerances expected");
      }
      facts.relativeTolerance = t[0];
      facts.absoluteTolerance = t[1];
    }
    if (options.count("--derived") > 0) readDerived(readFile(options["--derived"]), options["--derived"], facts);
    writeIfChanged(options["--out"], registration::registrationSource(facts));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "model_registration: %s\n", e.what());
    return 1;
  }
  return 0;
}
