// trajverdict calls per second on the demo's data (a few formulas, 100
// steps), and the same number of bare cvode_sim steps, whose ratio gives the
// share of a call spent outside the solver.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/standin/standin_host.h"
#include "ode/cvode_sim.h"
#include "ode/model.h"

namespace {

constexpr int kSteps = 100;
constexpr double kStepLength = 1.0;

std::vector<double> loadColumn(const std::string& file) {
  std::ifstream in(std::string(DATA_DIR) + "/" + file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::vector<double> values;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '%') continue;
    values.push_back(std::stod(line));
  }
  return values;
}

const std::vector<double>& params() {
  static const std::vector<double> p = loadColumn(std::string(MODEL_NAME) + "_params.txt");
  return p;
}

const std::vector<double>& initialState() {
  static const std::vector<double> x = loadColumn(std::string(MODEL_NAME) + "_x0.txt");
  return x;
}

// Typical formulas; the unbounded G keeps every call running all steps.
const std::vector<std::string> kFormulas = {"F{20}(G{80}[4,0.1,-1])", "G{10}[2,0,1e9]",
                                            "([1,0,1e9])U([4,5,-1])", "G[4,0,1e9]"};

void BM_TrajverdictCall(benchmark::State& state) {
  standin::Plugin plugin(TRAJVERDICT_PATH);
  standin::Host host;
  standin::Array p = standin::row(params());
  standin::Array x0 = standin::row(initialState());
  standin::Array nsteps = standin::scalar(kSteps);
  standin::Array formulas = standin::strings(kFormulas);
  standin::Array dt = standin::scalar(kStepLength);
  for (auto _ : state) {
    standin::CallResult r = host.call(plugin, 1, {p.get(), x0.get(), nsteps.get(), formulas.get(), dt.get()});
    if (r.failed) {
      state.SkipWithError(r.errorMessage.c_str());
      break;
    }
    benchmark::DoNotOptimize(r.outputs);
  }
  state.SetLabel(MODEL_NAME);
}
BENCHMARK(BM_TrajverdictCall)->Unit(benchmark::kMillisecond);

// The solver's part of one call: the same steps from the same states.
void BM_SolverStepsOfOneCall(benchmark::State& state) {
  const std::vector<double>& p = params();
  std::vector<double> x(initialState());
  std::vector<double> record(2 * x.size());
  const double grid[2] = {0.0, kStepLength};
  for (auto _ : state) {
    std::vector<double> current(x);
    for (int s = 0; s < kSteps; ++s) {
      cvode_sim(grid, 2, current.data(), p.data(), odefun, record.data());
      std::copy(record.begin() + STATE_COUNT, record.end(), current.begin());
    }
    benchmark::DoNotOptimize(current);
  }
  state.SetLabel(MODEL_NAME);
}
BENCHMARK(BM_SolverStepsOfOneCall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
