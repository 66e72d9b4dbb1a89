// trajverdict calls per second on the demo's data (a few formulas, 100
// steps), and the same number of bare solver steps, whose ratio gives the
// share of a call spent outside the solver.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "models/chosen_model.h"
#include "data_file.h"
#include "host/standin/standin_host.h"
#include "models/model.h"
#include "plugin_calls.h"
#include "trajectory.h"

namespace {

constexpr int kSteps = 100;
constexpr double kStepLength = 1.0;

const std::vector<double>& params() {
  static const std::vector<double> p = support::loadDataFile(PARAMS_FILE);
  return p;
}

const std::vector<double>& initialState() {
  static const std::vector<double> x = support::loadDataFile(START_FILE);
  return x;
}

// Typical formulas; the unbounded G keeps every call running all steps.
const std::vector<std::string> kFormulas = {"F{20}(G{80}[3,0.1,-1])", "G{10}[2,0,1e9]",
                                            "([1,0,1e9])U([3,5,-1])", "G[3,0,1e9]"};

void BM_TrajverdictCall(benchmark::State& state) {
  const standin::Plugin plugin(TRAJVERDICT_PATH);
  const standin::Array p = standin::row(params());
  const standin::Array x0 = standin::row(initialState());
  const standin::Array nsteps = standin::scalar(kSteps);
  const standin::Array formulas = standin::strings(kFormulas);
  const standin::Array dt = standin::scalar(kStepLength);
  timePluginCalls(state, plugin, {p.get(), x0.get(), nsteps.get(), formulas.get(), dt.get()});
  state.SetLabel(MODEL_NAME_LABEL);
}
BENCHMARK(BM_TrajverdictCall)->Unit(benchmark::kMillisecond);

// The solver's part of one call: the same steps from the same states.
void BM_SolverStepsOfOneCall(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(support::simulateSteps(chosenModel(), initialState(), params(), kStepLength, kSteps));
  }
  state.SetLabel(MODEL_NAME_LABEL);
}
BENCHMARK(BM_SolverStepsOfOneCall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
