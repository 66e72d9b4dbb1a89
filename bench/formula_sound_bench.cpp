// Updates per second of the sound dialect's SoundChecker beside the default
// ModelChecker on the default engine's typical formulas, over 10^3 to 10^6
// steps, each run ending with its verdict on the final step, and the heap
// bytes each holds per step at its peak (checker_runs.h).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "checker_runs.h"
#include "formula/model_checker.h"
#include "formula/sound/sound_checker.h"

namespace {

const double kInRange[] = {0.5, 2};  // element 1 in [0, 1], element 2 not

const double* inRange(int) { return kInRange; }

// `formula` with state.range(0) in place of every 'N' and half of it in
// place of every 'H'.
std::string withSteps(std::string formula, long steps) {
  for (std::size_t at; (at = formula.find_first_of("NH")) != std::string::npos;) {
    formula.replace(at, 1, std::to_string(formula[at] == 'N' ? steps : steps / 2));
  }
  return formula;
}

template <class Checker>
void benchmarkTemplate(benchmark::State& state, const char* formula, int verdict) {
  benchmarkChain<Checker>(state, withSteps(formula, state.range(0)), inRange, verdict);
}

// Each formula runs to the final step in both dialects, with the same verdict.
// `defaultSteps` caps the default engine's runs where its cost per update grows.
#define BOTH_DIALECTS(name, formula, verdict, defaultSteps)                                                 \
  void BM_Default_##name(benchmark::State& state) { benchmarkTemplate<ModelChecker>(state, formula, verdict); } \
  void BM_Sound_##name(benchmark::State& state) { benchmarkTemplate<SoundChecker>(state, formula, verdict); }   \
  BENCHMARK(BM_Default_##name)->RangeMultiplier(10)->Range(1000, defaultSteps)->Unit(benchmark::kMillisecond); \
  BENCHMARK(BM_Sound_##name)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)

// Eventually within the run: false at its bound, the last step.
BOTH_DIALECTS(EventuallyBounded, "F{N}[2,0,1]", 0, 1000000);
// Always without bound: true on the final step.
BOTH_DIALECTS(Always, "G[1,0,1]", 1, 1000000);
// Eventually within half the run, always up to its end.
BOTH_DIALECTS(NestedEventuallyAlways, "F{H}(G{N}[1,0,1])", 1, 1000000);
// Until without bound, right side never true: false on the final step.
BOTH_DIALECTS(Until, "([1,0,1])U([2,0,1])", 0, 1000000);
// Eventually always, both without bound.
BOTH_DIALECTS(NestedUnbounded, "F(G[1,0,1])", 1, 1000000);
// Three open levels.
BOTH_DIALECTS(ThreeLevels, "G(F(G[1,0,1]))", 1, 10000);
// A window in the second half of the run (sound only reads it as one).
void BM_Sound_Window(benchmark::State& state) { benchmarkTemplate<SoundChecker>(state, "G{H,N}(F{H,N}[1,0,1])", 1); }
BENCHMARK(BM_Sound_Window)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
