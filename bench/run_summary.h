// A console reporter that also keeps each benchmark's CPU time per
// iteration and its counters, by the name it was registered under: with
// repetitions, the median's. CPU time, because the calls timed run on one
// thread and a busy machine stretches their wall time.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      timePerCall[name] = run.GetAdjustedCPUTime();
      for (const auto& [counter, value] : run.counters) counters[name + ":" + counter] = value.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // In the benchmark's time unit.
  std::map<std::string, double> timePerCall;
  std::map<std::string, double> counters;
};

// Runs the benchmarks registered, as the command line selects them, into
// `reporter`; false when the command line holds an argument it does not know.
inline bool runBenchmarks(int argc, char** argv, SummaryReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}
