// odefun evaluations and cvode_sim steps of the compiled-in model, on its
// default data. Run: build/bench/ode_bench_model32 (or _model105).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ode/cvode_sim.h"
#include "ode/model.h"
#include "ode/sundials_handles.h"

namespace {

std::vector<double> loadData(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<double> v;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '%') v.push_back(std::stod(line));
  }
  return v;
}

void odefunEvaluations(benchmark::State& bench) {
  std::vector<double> params = loadData(PARAMS_FILE);
  std::vector<double> state = loadData(START_FILE);
  std::vector<double> slope(state.size());
  ode::Context context = ode::makeContext();
  ode::Vector y(N_VMake_Serial(STATE_COUNT, state.data(), context.get()));
  ode::Vector ydot(N_VMake_Serial(STATE_COUNT, slope.data(), context.get()));
  for (auto _ : bench) {
    benchmark::DoNotOptimize(odefun(0.0, y.get(), ydot.get(), params.data()));
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(odefunEvaluations);

// Steps as the plug-in takes them at the demo's step length: each a fresh
// solver over [0, dt] from the previous step's end; the run starts again from the initial state every
// 100 steps so that every stretch sees the model's early dynamics.
void cvodeSimSteps(benchmark::State& bench) {
  constexpr double dt = 1.0;
  const std::vector<double> params = loadData(PARAMS_FILE);
  const std::vector<double> start = loadData(START_FILE);
  const double grid[] = {0.0, dt};
  std::vector<double> state = start;
  std::vector<double> record(2 * state.size());
  int step = 0;
  for (auto _ : bench) {
    if (step++ % 100 == 0) state = start;
    cvode_sim(grid, 2, state.data(), params.data(), odefun, record.data());
    std::copy(record.begin() + static_cast<std::ptrdiff_t>(state.size()), record.end(), state.begin());
    benchmark::DoNotOptimize(state.data());
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(cvodeSimSteps);

}  // namespace
