// odefun evaluations and solver steps of the compiled-in model, on its
// default data. Run: build/bench/solver_bench_model32 (or another model).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data_file.h"
#include "models/chosen_model.h"
#include "solver/fresh_step.h"
#include "solver/sundials_handles.h"

namespace {

using support::loadDataFile;

void odefunEvaluations(benchmark::State& bench) {
  std::vector<double> params = loadDataFile(PARAMS_FILE);
  std::vector<double> state = loadDataFile(START_FILE);
  std::vector<double> slope(state.size());
  solver::Context context = solver::makeContext();
  solver::Vector y(N_VMake_Serial(chosenModel().stateCount, state.data(), context.get()));
  solver::Vector ydot(N_VMake_Serial(chosenModel().stateCount, slope.data(), context.get()));
  for (auto _ : bench) {
    benchmark::DoNotOptimize(chosenModel().rhs(0.0, y.get(), ydot.get(), params.data()));
    benchmark::ClobberMemory();
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(odefunEvaluations);

// Steps at the demo's step length, each from the previous step's end; the
// run starts again from the initial state every 100 steps so that every
// stretch sees the model's early dynamics. `step` takes one step.
template <typename TakeStep>
void timeSteps(benchmark::State& bench, const std::vector<double>& start, TakeStep step) {
  std::vector<double> state = start;
  std::vector<double> record(2 * state.size());
  int taken = 0;
  for (auto _ : bench) {
    if (taken++ % 100 == 0) state = start;
    step(state.data(), record.data());
    std::copy(record.begin() + static_cast<std::ptrdiff_t>(state.size()), record.end(), state.begin());
    benchmark::DoNotOptimize(state.data());
  }
  bench.SetItemsProcessed(bench.iterations());
}

constexpr double kStepLength = 1.0;

// A solver created, set up and freed for every step.
void newSolverSteps(benchmark::State& bench) {
  const std::vector<double> params = loadDataFile(PARAMS_FILE);
  timeSteps(bench, loadDataFile(START_FILE), [&params](const double* from, double* record) {
    solver::freshStep(chosenModel(), from, params.data(), kStepLength, record);
  });
}
BENCHMARK(newSolverSteps);

// The same steps, to the last bit, as the plug-in takes them: one solver,
// reinitialised at every step's start.
void reinitialisedSteps(benchmark::State& bench) {
  const std::vector<double> params = loadDataFile(PARAMS_FILE);
  solver::FreshStepper stepper(chosenModel(), params.data(), kStepLength);
  timeSteps(bench, loadDataFile(START_FILE), [&stepper](const double* from, double* record) { stepper(from, record); });
}
BENCHMARK(reinitialisedSteps);

}  // namespace
