// Parameter sets per second: a loop of single trajverdict calls beside one
// trajverdict_batch call on 1, 2, 4, 8 and all cores (the "sets/s" counter)
// and as many independent processes of single calls, the machine's ceiling;
// and the batch core without the host, whose difference to the plug-in on
// one thread is the host's share per set. 100-step calls on the demo's data.
// Ends with the scaling table.
#include <benchmark/benchmark.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "core/batch.h"
#include "data_file.h"
#include "host/standin/standin_host.h"
#include "models/chosen_model.h"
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

// One trajverdict call per parameter set, the sets in turn, on the stand-in
// host; a failed call ends the loop with its message.
class SingleCalls {
 public:
  SingleCalls() : plugin_(TRAJVERDICT_PATH) {
    for (const auto& p : parameterSets()) params_.push_back(standin::row(p));
  }

  // Calls set `index` modulo the number of sets; empty, or the error.
  std::string call(std::size_t index) {
    const standin::Array& p = params_[index % params_.size()];
    standin::CallResult r = host_.call(plugin_, 1, {p.get(), x0_.get(), nsteps_.get(), formulas_.get(), dt_.get()});
    benchmark::DoNotOptimize(r.outputs);
    return r.failed ? r.errorMessage : std::string();
  }

 private:
  standin::Plugin plugin_;
  standin::Host host_;
  std::vector<standin::Array> params_;
  standin::Array x0_ = standin::row(initialState());
  standin::Array nsteps_ = standin::scalar(kSteps);
  standin::Array formulas_ = standin::strings(kFormulas);
  standin::Array dt_ = standin::scalar(kStepLength);
};

void BM_LoopOfSingleCalls(benchmark::State& state) {
  SingleCalls calls;
  for (auto _ : state) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(kSets); ++k) {
      const std::string error = calls.call(k);
      if (!error.empty()) state.SkipWithError(error.c_str());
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
  state.counters["threads"] = static_cast<double>(state.range(0) == 0 ? core::availableCores() : state.range(0));
}
BENCHMARK(BM_BatchPlugin)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Everything a set costs besides its simulation: formulas decided by the
// first update, so no step is simulated. The time per set over a 100-step
// call's is the host's and the batch's share.
void BM_BatchPluginWithoutSteps(benchmark::State& state) {
  timeBatchCalls(state, {"[1,0,1e9]", "[2,0,1e9]", "[3,-1e9,1e9]", "[1,-1,1e9]"}, 1, 2);
}
BENCHMARK(BM_BatchPluginWithoutSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

// What this machine gives to independent work: n processes, each a loop of
// single calls for the same stretch of time, the sets of all of them per
// second. A batch on n threads cannot beat it; on a machine whose cores slow
// down when all are busy it is below n times the loop of single calls.
void BM_IndependentProcesses(benchmark::State& state) {
  const int n = state.range(0) == 0 ? core::availableCores() : static_cast<int>(state.range(0));
  constexpr double kRoundSeconds = 2.0;
  double setsDone = 0;
  for (auto _ : state) {
    std::vector<pid_t> children;
    std::vector<int> reports;
    for (int i = 0; i < n; ++i) {
      int fds[2];
      if (pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        break;
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        SingleCalls calls;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRoundSeconds);
        double done = 0;
        while (std::chrono::steady_clock::now() < end && calls.call(static_cast<std::size_t>(done)).empty()) ++done;
        const ssize_t written = write(fds[1], &done, sizeof done);
        _exit(written == static_cast<ssize_t>(sizeof done) ? 0 : 1);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        state.SkipWithError("no process");
        break;
      }
      children.push_back(pid);
      reports.push_back(fds[0]);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
      double done = 0;
      if (read(reports[i], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) setsDone += done;
      close(reports[i]);
      waitpid(children[i], nullptr, 0);
    }
    state.SetIterationTime(kRoundSeconds);
  }
  state.counters["sets/s"] =
      benchmark::Counter(setsDone / (kRoundSeconds * static_cast<double>(state.iterations())));
  state.counters["threads"] = static_cast<double>(n);
  state.SetLabel(MODEL_NAME_LABEL);
}
BENCHMARK(BM_IndependentProcesses)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The core alone, one thread: the plug-in on one thread minus this is the
// host's share (reading, converting, results).
void BM_BatchCoreOneThread(benchmark::State& state) {
  core::RunSettings settings;
  settings.model = &chosenModel();
  settings.nsteps = kSteps;
  settings.dt = kStepLength;
  settings.formulas = kFormulas;
  std::vector<const double*> params, x0s;
  for (const auto& p : parameterSets()) {
    params.push_back(p.data());
    x0s.push_back(initialState().data());
  }
  for (auto _ : state) benchmark::DoNotOptimize(core::runBatch(settings, params, x0s, 1));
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
  const scaling::CpuTicks before = scaling::cpuTicks();
  benchmark::RunSpecifiedBenchmarks(&collector);
  const scaling::CpuTicks after = scaling::cpuTicks();
  benchmark::Shutdown();

  const std::string title = std::string("trajverdict_batch on ") + MODEL_NAME_LABEL + ", " + std::to_string(kSets) +
                            " sets of " + std::to_string(kSteps) + " steps (medians)";
  const auto& rates = collector.rates();
  scaling::printTable(rates, "BM_LoopOfSingleCalls", "BM_BatchPlugin/", "BM_IndependentProcesses/", title.c_str());
  const auto single = rates.find("BM_LoopOfSingleCalls");
  const auto bare = rates.find("BM_BatchPluginWithoutSteps");
  if (single != rates.end() && bare != rates.end() && single->second.setsPerSecond > 0 &&
      bare->second.setsPerSecond > 0) {
    const double bareSeconds = 1.0 / bare->second.setsPerSecond;
    const double callSeconds = 1.0 / single->second.setsPerSecond;
    std::printf("cost of a set besides its simulation: %.1f us, %.2f %% of a %d-step call\n", 1e6 * bareSeconds,
                100.0 * bareSeconds / callSeconds, kSteps);
  }
  scaling::printStolenShare(before, after);
  return 0;
}
