// Parameter sets per second: a loop of single trajverdict calls beside one
// trajverdict_batch call on 1, 2, 4, 8 and all cores (the "sets/s" counter),
// and the batch core without the host, whose difference to the plug-in on
// one thread is the host's share per set. 100-step calls on the demo's data.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "data_file.h"
#include "host/standin/standin_host.h"
#include "models/model.h"
#include "scaling_table.h"

namespace {

constexpr int kSteps = 100;
constexpr double kStepLength = 1.0;
// Enough sets that every worker of a 15-core machine gets 32: the end of a
// batch, when fewer sets than workers are left, stays a small part of it.
constexpr int kSets = 480;

// Typical formulas; the unbounded G keeps every set running all steps.
const std::vector<std::string> kFormulas = {"F{20}(G{80}[3,0.1,-1])", "G{10}[2,0,1e9]",
                                            "([1,0,1e9])U([3,5,-1])", "G[3,0,1e9]"};

const std::vector<double>& initialState() {
  static const std::vector<double> x = support::loadDataFile(START_FILE);
  return x;
}

// Set k scales the demo's parameters by 0.9 + 0.2 k / kSets.
const std::vector<std::vector<double>>& parameterSets() {
  static const std::vector<std::vector<double>> sets = [] {
    const std::vector<double> p = support::loadDataFile(PARAMS_FILE);
    std::vector<std::vector<double>> out;
    for (int k = 0; k < kSets; ++k) {
      std::vector<double> scaled = p;
      for (double& v : scaled) v *= 0.9 + 0.2 * k / kSets;
      out.push_back(scaled);
    }
    return out;
  }();
  return sets;
}

void countSets(benchmark::State& state) {
  state.counters["sets/s"] =
      benchmark::Counter(static_cast<double>(kSets) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(MODEL_NAME_LABEL);
}

void BM_LoopOfSingleCalls(benchmark::State& state) {
  standin::Plugin plugin(TRAJVERDICT_PATH);
  standin::Host host;
  std::vector<standin::Array> params;
  for (const auto& p : parameterSets()) params.push_back(standin::row(p));
  standin::Array x0 = standin::row(initialState());
  standin::Array nsteps = standin::scalar(kSteps);
  standin::Array formulas = standin::strings(kFormulas);
  standin::Array dt = standin::scalar(kStepLength);
  for (auto _ : state) {
    for (const standin::Array& p : params) {
      standin::CallResult r = host.call(plugin, 1, {p.get(), x0.get(), nsteps.get(), formulas.get(), dt.get()});
      if (r.failed) state.SkipWithError(r.errorMessage.c_str());
      benchmark::DoNotOptimize(r.outputs);
    }
  }
  countSets(state);
}
BENCHMARK(BM_LoopOfSingleCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

// Calls trajverdict_batch on every parameter set with these formulas and
// `threads` workers, asking for nlhs outputs.
void timeBatchCalls(benchmark::State& state, const std::vector<std::string>& texts, int threads, int nlhs) {
  const standin::Plugin plugin(TRAJVERDICT_BATCH_PATH);
  standin::Host host;
  std::vector<double> columns;
  for (const auto& p : parameterSets()) columns.insert(columns.end(), p.begin(), p.end());
  const standin::Array P = standin::matrix(static_cast<int>(parameterSets()[0].size()), kSets, columns);
  const standin::Array x0 = standin::matrix(static_cast<int>(initialState().size()), 1, initialState());
  const standin::Array nsteps = standin::scalar(kSteps);
  const standin::Array formulas = standin::strings(texts);
  const standin::Array dt = standin::scalar(kStepLength);
  const standin::Array name = standin::text("threads");
  const standin::Array workers = standin::scalar(static_cast<double>(threads));
  for (auto _ : state) {
    standin::CallResult r = host.call(
        plugin, nlhs, {P.get(), x0.get(), nsteps.get(), formulas.get(), dt.get(), name.get(), workers.get()});
    if (r.failed) state.SkipWithError(r.errorMessage.c_str());
    benchmark::DoNotOptimize(r.outputs);
  }
  countSets(state);
}

// range(0): threads, 0 for every available core.
void BM_BatchPlugin(benchmark::State& state) {
  timeBatchCalls(state, kFormulas, static_cast<int>(state.range(0)), 1);
  state.counters["threads"] = static_cast<double>(state.range(0) == 0 ? batch::availableCores() : state.range(0));
}
BENCHMARK(BM_BatchPlugin)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Everything a set costs besides its simulation: formulas decided by the
// first update, so no step is simulated. The time per set over a 100-step
// call's is the host's and the batch's share.
void BM_BatchPluginWithoutSteps(benchmark::State& state) {
  timeBatchCalls(state, {"[1,0,1e9]", "[2,0,1e9]", "[3,-1e9,1e9]", "[1,-1,1e9]"}, 1, 2);
}
BENCHMARK(BM_BatchPluginWithoutSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

// The core alone, one thread: the plug-in on one thread minus this is the
// host's share (reading, converting, results).
void BM_BatchCoreOneThread(benchmark::State& state) {
  batch::RunSettings settings;
  settings.nsteps = kSteps;
  settings.dt = kStepLength;
  settings.formulas = kFormulas;
  std::vector<const double*> params, x0s;
  for (const auto& p : parameterSets()) {
    params.push_back(p.data());
    x0s.push_back(initialState().data());
  }
  for (auto _ : state) benchmark::DoNotOptimize(batch::runBatch(settings, params, x0s, 1));
  countSets(state);
}
BENCHMARK(BM_BatchCoreOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The benchmarks, three times each in random order unless the command line
// says otherwise, then the scaling table and the cost of a set besides its
// simulation.
int main(int argc, char** argv) {
  std::string repetitions = "--benchmark_repetitions=3";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args{argv[0], repetitions.data(), interleaving.data()};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);  // later flags win
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  scaling::RateCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const std::string title = std::string("trajverdict_batch on ") + MODEL_NAME_LABEL + ", " + std::to_string(kSets) +
                            " sets of " + std::to_string(kSteps) + " steps (medians)";
  const auto& rates = collector.rates();
  scaling::printTable(rates, "BM_LoopOfSingleCalls", "BM_BatchPlugin/", title.c_str());
  const auto single = rates.find("BM_LoopOfSingleCalls");
  const auto bare = rates.find("BM_BatchPluginWithoutSteps");
  if (single != rates.end() && bare != rates.end() && single->second.setsPerSecond > 0 &&
      bare->second.setsPerSecond > 0) {
    const double bareSeconds = 1.0 / bare->second.setsPerSecond;
    const double callSeconds = 1.0 / single->second.setsPerSecond;
    std::printf("cost of a set besides its simulation: %.1f us, %.2f %% of a %d-step call\n", 1e6 * bareSeconds,
                100.0 * bareSeconds / callSeconds, kSteps);
  }
  return 0;
}
