// Updates per second of ModelChecker on typical formulas over 10^3 to 10^6
// steps, each run ending with its verdict on the final step, and the heap
// bytes the chain holds per step at its peak (checker_runs.h). The deep nestings of
// temporal operators at the end are the worst cases known, where every copy
// of every level stays undecided until the final step.

#include <benchmark/benchmark.h>

#include <string>

#include "checker_runs.h"
#include "formula/model_checker.h"

namespace {

const double kInRange = 0.5;
const double kOutOfRange = 2;

// Every benchmark here checks with the default engine.
void benchmarkDefault(benchmark::State& state, const std::string& formula, const Trace& trace, int verdict) {
  benchmarkChain<ModelChecker>(state, formula, trace, verdict);
}

const double* alwaysInRange(int) { return &kInRange; }
const double* alwaysOutOfRange(int) { return &kOutOfRange; }

// Elements 1 and 2 both 1 at every step: [2,2,-1] never holds, [2,0,1]
// always does.
const double kBothOne[] = {1, 1};
const double* bothOne(int) { return kBothOne; }

// A proposition is decided by its first update, so it never grows a chain:
// one fresh checker per step.
void BM_Proposition(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int step = 1; step <= steps; ++step) {
      const Run run = feed<ModelChecker>("[1,0,1]", 1, alwaysInRange);
      benchmark::DoNotOptimize(run.verdict);
    }
  }
  state.SetItemsProcessed(state.iterations() * steps);
}

// Eventually within the run: false at its bound, the last step.
void BM_EventuallyBounded(benchmark::State& state) {
  benchmarkDefault(state, "F{" + std::to_string(state.range(0)) + "}[1,0,1]", alwaysOutOfRange, 0);
}

// Always without bound: true on the final step.
void BM_Always(benchmark::State& state) { benchmarkDefault(state, "G[1,0,1]", alwaysInRange, 1); }

// Eventually within half the run, always up to its end: the F copies stay
// open on open G copies until the final step decides them all.
void BM_NestedEventuallyAlways(benchmark::State& state) {
  const std::string steps = std::to_string(state.range(0));
  const std::string half = std::to_string(state.range(0) / 2);
  benchmarkDefault(state, "F{" + half + "}G{" + steps + "}[1,0,1]", alwaysInRange, 1);
}

// Until without bound, right side never true: false on the final step.
void BM_Until(benchmark::State& state) {
  static const double values[] = {kInRange, kOutOfRange};
  benchmarkDefault(state, "([1,0,1])U([2,0,1])", [](int) { return values; }, 0);
}

// Eventually always, both without bound: every F copy stays open on its
// open G copy until the final step; the F copies are tied to one another.
void BM_NestedUnbounded(benchmark::State& state) {
  benchmarkDefault(state, "F(G[1,0,1])", alwaysInRange, 1);
}

// Three open levels: the G copies wait on F copies that are tied but not
// passing through, so each update asks every open G copy again.
void BM_ThreeLevels(benchmark::State& state) {
  benchmarkDefault(state, "G(F(G[1,0,1]))", alwaysInRange, 1);
}

// Six alternating levels over a proposition that never holds.
void BM_AlternatingSixLevels(benchmark::State& state) {
  benchmarkDefault(state, "GFGFGF[2,2,-1]", bothOne, 0);
}

// Six levels, one of them F, over a proposition that always holds.
void BM_SixLevelsOneEventually(benchmark::State& state) {
  benchmarkDefault(state, "GGGGFG[2,0,1]", bothOne, 1);
}

// Four alternating levels in parentheses.
void BM_AlternatingFourLevels(benchmark::State& state) {
  benchmarkDefault(state, "G(F(G(F[2,2,-1])))", bothOne, 0);
}

// 998 nested F over a proposition that never holds. Every level above the
// second looks at each of its copies on each update, so a run costs about
// 1000 x steps^2 / 2 looks, and the chain holds about 96 kB per step:
// 10^4 steps would take a quarter of an hour and 1 GB.
void BM_DeepEventually(benchmark::State& state) {
  benchmarkDefault(state, std::string(998, 'F') + "[2,2,-1]", bothOne, 0);
}

}  // namespace

BENCHMARK(BM_Proposition)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventuallyBounded)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Always)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedEventuallyAlways)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Until)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedUnbounded)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeLevels)->RangeMultiplier(10)->Range(1000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingSixLevels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixLevelsOneEventually)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingFourLevels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepEventually)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
