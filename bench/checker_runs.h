// One checker fed a run of steps, and the benchmark of such runs: updates
// per second, and the heap bytes the checker holds per step at its peak,
// read from glibc's allocator statistics so that allocator overhead counts.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <functional>
#include <string>

inline std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The values a step (from 1) of the run hands in.
using Trace = std::function<const double*(int step)>;

struct Run {
  int verdict = -1;
  std::size_t heapBytes = 0;  // held by the checker after its last update
};

// Feeds `formula` the trace until it is decided or the final step (`steps`).
template <class Checker>
Run feed(const std::string& formula, int steps, const Trace& trace) {
  const std::size_t before = heapInUse();
  Checker checker(formula);
  Run run;
  for (int step = 1; step <= steps && run.verdict == -1; ++step) {
    run.verdict = checker.update(trace(step), step == steps ? 1 : 0);
  }
  run.heapBytes = heapInUse() - before;
  return run;
}

// Checks `formula` over state.range(0) steps per iteration; a verdict other
// than `verdict` ends the benchmark with an error.
template <class Checker>
void benchmarkChain(benchmark::State& state, const std::string& formula, const Trace& trace, int verdict) {
  const int steps = static_cast<int>(state.range(0));
  std::size_t heapBytes = 0;
  for (auto _ : state) {
    const Run run = feed<Checker>(formula, steps, trace);
    if (run.verdict != verdict) {
      state.SkipWithError(("unexpected verdict " + std::to_string(run.verdict)).c_str());
      return;
    }
    heapBytes = run.heapBytes;
  }
  state.SetItemsProcessed(state.iterations() * steps);
  state.counters["bytes_per_step"] = static_cast<double>(heapBytes) / steps;
}
