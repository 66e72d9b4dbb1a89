// The scaling table of the batch benchmark: the median "sets/s" of every
// run, collected as the console shows it, then set beside the loop of single
// calls. Repetitions in random order spread a busy moment of the machine
// over all rows instead of one.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace scaling {

// A console reporter that also keeps each benchmark's "sets/s" and
// "threads": the median when it ran repeatedly, else its one run.
class RateCollector : public benchmark::ConsoleReporter {
 public:
  struct Rate {
    double setsPerSecond = 0;
    double threads = 0;
  };

  // Colour only on a terminal, as the library's own reporter does.
  RateCollector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (run.error_occurred || !(median || single)) continue;
      const std::string& args = run.run_name.args;
      Rate& rate = rates_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
      rate.setsPerSecond = counter(run, "sets/s");
      rate.threads = counter(run, "threads");
    }
    ConsoleReporter::ReportRuns(runs);
  }

  const std::map<std::string, Rate>& rates() const { return rates_; }

 private:
  static double counter(const Run& run, const char* name) {
    const auto found = run.counters.find(name);
    return found == run.counters.end() ? 0.0 : found->second.value;
  }

  std::map<std::string, Rate> rates_;
};

// Prints one row per batch run (name starting with batchName): its threads,
// its sets/s, its speed-up over the single calls' sets/s, and that speed-up
// per thread, the share of perfect scaling it reaches.
inline void printTable(const std::map<std::string, RateCollector::Rate>& rates, const std::string& singleName,
                       const std::string& batchName, const char* title) {
  const auto single = rates.find(singleName);
  if (single == rates.end() || single->second.setsPerSecond <= 0) return;
  const double singleRate = single->second.setsPerSecond;
  std::vector<RateCollector::Rate> rows;
  for (const auto& [name, rate] : rates) {
    if (name.rfind(batchName, 0) == 0 && rate.threads > 0) rows.push_back(rate);
  }
  if (rows.empty()) return;
  std::printf("\n%s\nloop of single calls: %.1f sets/s\n", title, singleRate);
  std::printf("%8s %10s %10s %11s\n", "threads", "sets/s", "x single", "per thread");
  std::map<double, RateCollector::Rate> byThreads;
  for (const RateCollector::Rate& r : rows) byThreads[r.threads] = r;
  for (const auto& [threads, r] : byThreads) {
    const double speedUp = r.setsPerSecond / singleRate;
    std::printf("%8.0f %10.1f %10.2f %11.2f\n", threads, r.setsPerSecond, speedUp, speedUp / threads);
  }
}

}  // namespace scaling
