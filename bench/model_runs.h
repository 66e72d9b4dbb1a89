// What the solver benchmarks of one model share: the run they time (the
// model's default data, 100 steps of dt 1, four typical formulas), numbers
// as formula texts, and the console reporter that keeps each run's CPU time
// per iteration and counters by name for the summary.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data_file.h"
#include "run_summary.h"

namespace model_runs {

using Values = std::vector<double>;

constexpr int kSteps = 100;
constexpr double kStepLength = 1.0;

// Typical formulas; the unbounded G keeps every call running all steps.
inline const std::vector<std::string>& typicalFormulas() {
  static const std::vector<std::string> formulas = {"F{20}(G{80}[3,0.1,-1])", "G{10}[2,0,1e9]",
                                                    "([1,0,1e9])U([3,5,-1])", "G[3,0,1e9]"};
  return formulas;
}

inline const Values& defaultParams() {
  static const Values p = support::loadDataFile(PARAMS_FILE);
  return p;
}

inline const Values& initialState() {
  static const Values x = support::loadDataFile(START_FILE);
  return x;
}

inline std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

using SummaryReporter = ::SummaryReporter;  // run_summary.h

}  // namespace model_runs
