// One case of the conformance suite's folder layout: its model file (the
// highest Level/Version it has), its settings, its expected results and its
// tags, read as plain data.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace conformance {

// A case file that is missing or cannot be read; what() names the file.
struct CaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Settings {
  double start = 0.0;
  double duration = 0.0;
  int steps = 0;
  std::vector<std::string> variables;
  double absolute = 0.0;
  double relative = 0.0;
  std::vector<std::string> amount;         // species reported as amounts
  std::vector<std::string> concentration;  // species reported as concentrations
};

struct Description {
  std::vector<std::string> componentTags;
  std::vector<std::string> testTags;
  std::string testType;  // "TimeCourse", "FluxBalanceSteadyState", ...
};

// Expected values: one row per output time; columns[k] names column k of
// every row (the first is "time").
struct Results {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> rows;
};

// The case folders under <suite>/cases/semantic, in order.
std::vector<std::string> caseIds(const std::string& suiteDir);

std::string caseDir(const std::string& suiteDir, const std::string& id);

// The model file of the case's highest Level/Version, or "" when it has none.
std::string modelFile(const std::string& suiteDir, const std::string& id);

Settings readSettings(const std::string& suiteDir, const std::string& id);
Description readDescription(const std::string& suiteDir, const std::string& id);
Results readResults(const std::string& suiteDir, const std::string& id);

}  // namespace conformance
