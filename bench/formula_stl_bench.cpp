// Formula-updates per second (one formula advanced by one sample) of the
// signal temporal logic checker on five random-walk signals, over 10^3 to
// 10^6 samples:
//   - six bounded formulas with windows of 10 to 100 samples, each read at
//     every sample of the run (the body of an always without an end, whose
//     robustness is known only at the final sample): failing early (their
//     verdict is decided, and the rest of the run computes the robustness),
//     and the same shapes holding throughout (the verdict stays open, so
//     the bounds are brought up to date after every sample);
//   - always[0,100](x > c) beside the sound dialect's G{1,101}[1,c,inf] on
//     the same 101 samples, and always over the whole run beside G over the
//     whole run, x > c holding throughout so that neither stops early.
// Checkers are made before the timed part; only updates are timed.
//
// Measured on the 15-core development machine at a load average of 17 to
// 65 (medians of 3, one core, formula-updates/s from CPU time), with the
// instructions per formula-update counted by callgrind over 10^6 samples:
//
//   six bounded formulas, 10^6 samples    before      now             instructions
//   failing early (the workload)  3.4e7       7.8e7 to 8.1e7  258 -> 139
//   holding throughout                    1.0e7       4.7e7           1170 -> 253
//   always[0,100](x > c), 101 samples     3.1e7       3.1e7           357 (G{1,101}: 517)
//
// What made the difference: the sliding windows keep their fold in two
// stacks (sliding_fold.h) whose branches do not depend on the keys; an
// always without an end at the root reads its keys in blocks while the
// comparisons keep its verdict open (StlChecker::updateHolding()); open
// bounds are found only for the ends that are read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "formula/sound/sound_checker.h"
#include "formula/stl/stl_checker.h"
#include "formula/stl/stl_parser.h"

namespace {

constexpr int kStates = 5;
constexpr int kMaxSamples = 1000000;

// Sample k of state i at signal()[k*kStates + i]; each state a Gaussian
// random walk from 0. Consecutive samples are contiguous, so sample k's step
// record (start, end) starts at sample k-1.
const std::vector<double>& signal() {
  static const std::vector<double> samples = [] {
    std::mt19937_64 random(20261221);
    std::normal_distribution<double> step(0, 1);
    std::vector<double> values(static_cast<std::size_t>(kMaxSamples) * kStates);
    for (int k = 1; k < kMaxSamples; ++k) {
      for (int i = 0; i < kStates; ++i) {
        const std::size_t at = static_cast<std::size_t>(k) * kStates + i;
        values[at] = values[at - kStates] + step(random);
      }
    }
    return values;
  }();
  return samples;
}

const double* recordOf(int sample) {
  return signal().data() + static_cast<std::size_t>(sample == 0 ? 0 : sample - 1) * kStates;
}

const char* const kBoundedFormulas[] = {
    "eventually[0,10](x[1] > 0.5)",
    "always[0,100](x[2] < x[3] + 20)",
    "always[0,50](eventually[0,20](x[4] > x[5]))",
    "(x[1] > 0) until[0,30] (x[2] < -1)",
    "always[0,10](x[3] > 0) implies eventually[20,60](abs(x[4] - x[5]) < 5)",
    "eventually[0,90](always[0,10](x[5] + x[1] > 2*x[2]))",
};

// The same shapes holding at every sample, so that the verdict of
// always(...) stays open to the end and every sample is read with bounds.
const char* const kHoldingFormulas[] = {
    "eventually[0,10](x[1] > -1e9)",
    "always[0,100](x[2] < x[3] + 1e9)",
    "always[0,50](eventually[0,20](x[4] > x[5] - 1e9))",
    "(x[1] > -1e9) until[0,30] (x[2] > -1e9)",
    "always[0,10](x[3] > -1e9) implies eventually[20,60](abs(x[4] - x[5]) < 1e9)",
    "eventually[0,90](always[0,10](x[5] + x[1] > 2*x[2] - 1e9))",
};

// Feeds `samples` samples to a checker; returns its verdict.
int feedStl(StlChecker& checker, int samples) {
  int verdict = -1;
  for (int k = 0; k < samples; ++k) verdict = checker.update(recordOf(k), k + 1 == samples ? 1 : 0);
  return verdict;
}

// The six formulas of kBoundedFormulas (state.range(1) == 0), which fail
// early, or of kHoldingFormulas (1).
void BM_Stl_SixBoundedFormulas(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  benchmark::DoNotOptimize(signal().data());  // made before the timing
  std::vector<stl::CompiledFormula> formulas;
  const char* const* bodies = state.range(1) == 0 ? kBoundedFormulas : kHoldingFormulas;
  for (int f = 0; f < 6; ++f) {
    const char* body = bodies[f];
    formulas.push_back(stl::compileStl(std::string("always(") + body + ")", nullptr, kStates, 1.0));
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<StlChecker> checkers(formulas.begin(), formulas.end());
    state.ResumeTiming();
    for (StlChecker& checker : checkers) {
      benchmark::DoNotOptimize(feedStl(checker, samples));
      if (!checker.done()) state.SkipWithError("a checker did not finish");
    }
  }
  state.SetItemsProcessed(state.iterations() * samples * static_cast<long>(formulas.size()));
}
BENCHMARK(BM_Stl_SixBoundedFormulas)
    ->ArgsProduct({{1000, 10000, 100000, kMaxSamples}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One bounded formula alone, by its position in kBoundedFormulas.
void BM_Stl_BoundedFormula(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(1));
  benchmark::DoNotOptimize(signal().data());
  const std::string text = std::string("always(") + kBoundedFormulas[state.range(0)] + ")";
  const stl::CompiledFormula formula = stl::compileStl(text, nullptr, kStates, 1.0);
  state.SetLabel(kBoundedFormulas[state.range(0)]);
  for (auto _ : state) {
    StlChecker checker(formula);
    benchmark::DoNotOptimize(feedStl(checker, samples));
  }
  state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(BM_Stl_BoundedFormula)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {kMaxSamples}})->Unit(benchmark::kMillisecond);

// A threshold below every value of state 1 over the whole signal.
double belowState1() {
  double least = 0;
  for (int k = 0; k < kMaxSamples; ++k) least = std::min(least, signal()[static_cast<std::size_t>(k) * kStates]);
  return least - 1;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Runs of `samples` samples each, as many as make up about 10^6 samples, so
// that a short window's runs are timed in bulk.
int runCount(int samples) { return std::max(1, kMaxSamples / samples); }

void BM_Stl_AlwaysAbove(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  const std::string text = "always[0," + std::to_string(samples - 1) + "](x[1] > " + number(belowState1()) + ")";
  const stl::CompiledFormula formula = stl::compileStl(text, nullptr, kStates, 1.0);
  const int runs = runCount(samples);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<StlChecker> checkers(static_cast<std::size_t>(runs), StlChecker(formula));
    state.ResumeTiming();
    for (StlChecker& checker : checkers) {
      if (feedStl(checker, samples) != 1) state.SkipWithError("x > c should hold throughout");
    }
  }
  state.SetItemsProcessed(state.iterations() * samples * static_cast<long>(runs));
}

void BM_Sound_AlwaysAbove(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  const std::string text = "G{1," + std::to_string(samples) + "}[1," + number(belowState1()) + ",inf]";
  const int runs = runCount(samples);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<SoundChecker> checkers(static_cast<std::size_t>(runs), SoundChecker(text));
    state.ResumeTiming();
    for (SoundChecker& checker : checkers) {
      int verdict = -1;
      for (int k = 0; k < samples; ++k) {
        verdict = checker.update(signal().data() + static_cast<std::size_t>(k) * kStates, k + 1 == samples ? 1 : 0);
      }
      if (verdict != 1) state.SkipWithError("x > c should hold throughout");
    }
  }
  state.SetItemsProcessed(state.iterations() * samples * static_cast<long>(runs));
}

// 101 samples: always[0,100] and G{1,101}; then windows as long as the run.
BENCHMARK(BM_Stl_AlwaysAbove)->Arg(101)->RangeMultiplier(10)->Range(1000, kMaxSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sound_AlwaysAbove)->Arg(101)->RangeMultiplier(10)->Range(1000, kMaxSamples)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
