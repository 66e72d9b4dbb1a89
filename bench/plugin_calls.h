// Times whole calls of a plug-in through the stand-in host, with the same
// arguments every time; a failed call ends the benchmark with its message.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "host/standin/standin_host.h"

inline void timePluginCalls(benchmark::State& state, const standin::Plugin& plugin,
                            const std::vector<const mxArray*>& args) {
  standin::Host host;
  host.seed(1);
  for (auto _ : state) {
    standin::CallResult r = host.call(plugin, 1, args);
    if (r.failed) {
      state.SkipWithError(r.errorMessage.c_str());
      break;
    }
    benchmark::DoNotOptimize(r.outputs);
  }
  state.counters["calls/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
