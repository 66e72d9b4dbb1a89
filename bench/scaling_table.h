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

// The runs whose name starts with prefix, by their thread count.
inline std::map<double, double> ratesByThreads(const std::map<std::string, RateCollector::Rate>& rates,
                                               const std::string& prefix) {
  std::map<double, double> rows;
  for (const auto& [name, rate] : rates) {
    if (name.rfind(prefix, 0) == 0 && rate.threads > 0) rows[rate.threads] = rate.setsPerSecond;
  }
  return rows;
}

// One row per thread count of the batch runs (names starting with batchName):
// their sets/s, the speed-up over the single calls' sets/s and that speed-up
// per thread (the share of perfect scaling); then, where the same count of
// independent processes ran (names starting with processesName), their
// sets/s and the batch's share of it.
inline void printTable(const std::map<std::string, RateCollector::Rate>& rates, const std::string& singleName,
                       const std::string& batchName, const std::string& processesName, const char* title) {
  const auto single = rates.find(singleName);
  if (single == rates.end() || single->second.setsPerSecond <= 0) return;
  const double singleRate = single->second.setsPerSecond;
  const std::map<double, double> batch = ratesByThreads(rates, batchName);
  const std::map<double, double> processes = ratesByThreads(rates, processesName);
  if (batch.empty()) return;
  std::printf("\n%s\nloop of single calls: %.1f sets/s\n", title, singleRate);
  std::printf("%8s %10s %10s %11s %12s %12s\n", "threads", "sets/s", "x single", "per thread", "processes",
              "of processes");
  for (const auto& [threads, rate] : batch) {
    const double speedUp = rate / singleRate;
    std::printf("%8.0f %10.1f %10.2f %11.2f", threads, rate, speedUp, speedUp / threads);
    const auto independent = processes.find(threads);
    if (independent != processes.end() && independent->second > 0) {
      std::printf(" %12.1f %12.2f", independent->second, rate / independent->second);
    }
    std::printf("\n");
  }
}

// The machine's CPU time so far (Linux's /proc/stat, in ticks): what ran, and
// what a hypervisor took from this virtual machine while it had work.
struct CpuTicks {
  unsigned long long busy = 0, stolen = 0;
  bool known = false;
};

inline CpuTicks cpuTicks() {
  CpuTicks ticks;
  std::FILE* stat = std::fopen("/proc/stat", "r");
  if (stat == nullptr) return ticks;
  unsigned long long user, nice, system, idle, iowait, irq, softirq, steal;
  ticks.known = std::fscanf(stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle,
                            &iowait, &irq, &softirq, &steal) == 8;
  std::fclose(stat);
  ticks.busy = user + nice + system + irq + softirq;
  ticks.stolen = steal;
  return ticks;
}

// A line on the share of the time with work that the hypervisor took, when
// there was any: a machine that loses it under load scales below its cores.
inline void printStolenShare(const CpuTicks& before, const CpuTicks& after) {
  if (!before.known || !after.known) return;
  const double busy = static_cast<double>(after.busy - before.busy);
  const double stolen = static_cast<double>(after.stolen - before.stolen);
  if (stolen <= 0 || busy + stolen <= 0) return;
  std::printf("taken by the hypervisor: %.1f %% of the CPU time with work, during the benchmarks\n",
              100.0 * stolen / (busy + stolen));
}

}  // namespace scaling
