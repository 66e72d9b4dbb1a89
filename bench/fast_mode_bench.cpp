// The opt-in fast mode beside the specified one, for one model:
//   - calls per second of the checks of one call (the benchmarks' four
//     formulas, 100 steps of dt 1, the default data) in the fresh mode (a
//     fresh solver per step, the specified behaviour), the continuous mode
//     and the fast mode (continuous, exact Jacobian, KLU where it pays), with
//     the fast mode's solver work per output step;
//   - how often the fast mode's verdicts agree with the fresh mode's, over
//     random parameter sets and formulas whose thresholds lie inside each
//     set's own trajectory, and how far its states stray, measured against
//     the tolerances.
// Ends with the speed-ups and the agreement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/batch.h"
#include "model_runs.h"
#include "models/chosen_model.h"
#include "solver/fast_sim.h"
#include "solver/work_counts.h"
#include "trajectory.h"

namespace {

using namespace model_runs;  // the shared run: data, steps, formulas, reporter

// With kFormulasPerSet this gives at most 300 x 10 = 3000 compared verdicts; sets in which no
// state changes contribute none.
constexpr int kAgreementSets = 300;
constexpr int kFormulasPerSet = 10;

// The modes under comparison get settings that differ only in `integration`, so a difference in
// time or verdict comes from the integration alone. Trajectories are off unless asked for, which
// keeps their storage out of the timed calls.
core::RunSettings settingsFor(core::Integration integration, const std::vector<std::string>& formulas,
                              bool keepTrajectory = false) {
  core::RunSettings s;
  s.nsteps = kSteps;
  s.dt = kStepLength;
  s.formulas = formulas;
  s.integration = integration;
  s.keepTrajectory = keepTrajectory;
  s.model = &chosenModel();
  return s;
}

void callsOf(benchmark::State& state, core::Integration integration) {
  const core::RunSettings settings = settingsFor(integration, model_runs::typicalFormulas());
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::runOneSet(settings, defaultParams().data(), initialState().data()));
  }
  // An iteration-invariant rate multiplies the 1 by the iteration count and divides by the elapsed
  // time, which gives calls per second.
  state.counters["calls/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// Drives the stepper directly, without formulas, so all kSteps steps are taken and the division by
// kSteps below is exact. With a checker in the loop, an early verdict could end the run sooner.
void fastWork(benchmark::State& state) {
  solver::WorkCounts work;
  bool sparse = false;
  bool exact = false;
  for (auto _ : state) {
    solver::FastStepper stepper(chosenModel(), initialState().data(), defaultParams().data(), kStepLength);
    // Room for two states, since the stepper writes a step record and not just one state.
    Values stepRecord(2 * initialState().size());
    for (int k = 0; k < kSteps; ++k) benchmark::DoNotOptimize(stepper(stepRecord.data()));
    // The counts are copied out because the stepper ends with the iteration; the counters show the
    // last iteration's work.
    work = stepper.work();
    sparse = stepper.sparseSolver();
    exact = stepper.exactJacobian();
  }
  const double steps = kSteps;
  state.counters["internal steps"] = static_cast<double>(work.steps) / steps;
  state.counters["rhs"] = static_cast<double>(work.rhsEvaluations) / steps;
  state.counters["Jacobians"] = static_cast<double>(work.jacobians) / steps;
  state.counters["LU"] = static_cast<double>(work.factorisations) / steps;
  state.counters["Newton"] = static_cast<double>(work.newtonIterations) / steps;
  // This and the next counter are flags, not amounts, so they are not divided by the steps; main()
  // turns them back into words.
  state.counters["KLU"] = sparse ? 1 : 0;
  state.counters["exact"] = exact ? 1 : 0;
}

// ---- agreement ----

// Formulas over the states that change in this run, each threshold drawn
// between the least and the greatest value the state takes.
std::vector<std::string> formulasInside(std::mt19937& generator, const std::vector<Values>& reached) {
  // `reached` must hold at least one state, as its first entry gives both the dimension and the
  // starting extremes.
  const std::size_t n = reached.front().size();
  std::vector<int> varying;
  for (std::size_t i = 0; i < n; ++i) {
    double low = reached.front()[i], high = low;
    for (const Values& x : reached) low = std::min(low, x[i]), high = std::max(high, x[i]);
    // A constant state has no room between its extremes: a threshold on it would always equal its
    // value.
    if (high > low) varying.push_back(static_cast<int>(i));
  }
  // Must come before `pick` is built: with nothing varying, size() - 1 would wrap around to a huge
  // index. The caller skips the set on an empty result.
  if (varying.empty()) return {};
  std::uniform_int_distribution<std::size_t> pick(0, varying.size() - 1);
  std::uniform_int_distribution<int> bound(1, kSteps);
  std::uniform_int_distribution<int> shape(0, 3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Scans state i again for its extremes and draws a point between them: for values from 2 to 6
  // and a draw of 0.25 the threshold is 2 + 0.25 * 4 = 3.
  const auto threshold = [&](int i) {
    double low = reached.front()[static_cast<std::size_t>(i)], high = low;
    for (const Values& x : reached) low = std::min(low, x[static_cast<std::size_t>(i)]), high = std::max(high, x[static_cast<std::size_t>(i)]);
    return number(low + unit(generator) * (high - low));
  };
  std::vector<std::string> formulas;
  for (int f = 0; f < kFormulasPerSet; ++f) {
    const int i = varying[pick(generator)];
    // Formulas number the states from 1, the vectors from 0.
    const std::string s = std::to_string(i + 1);
    switch (shape(generator)) {
      case 0:
        formulas.push_back("F{" + std::to_string(bound(generator)) + "}[" + s + "," + threshold(i) + ",-1]");
        break;
      case 1:
        // The lower limit of -1e300 lies far below ordinary state values, so the drawn upper limit
        // is what decides.
        formulas.push_back("G{" + std::to_string(bound(generator)) + "}[" + s + ",-1e300," + threshold(i) + "]");
        break;
      case 2: {
        // Drawn independently of i, so both sides of the until may name the same state, each with
        // its own threshold.
        const int j = varying[pick(generator)];
        formulas.push_back("([" + s + ",-1e300," + threshold(i) + "])U([" + std::to_string(j + 1) + "," +
                           threshold(j) + ",-1])");
        break;
      }
      default:
        // The two bounds are drawn separately and may together reach past the end of the run, as
        // 80 and 60 do in 100 steps.
        formulas.push_back("F{" + std::to_string(bound(generator)) + "}(G{" + std::to_string(bound(generator)) +
                           "}[" + s + "," + threshold(i) + ",-1])");
    }
  }
  return formulas;
}

struct Agreement {
  long cases = 0;
  long agreeing = 0;
  double worstStray = 0;  // the largest |fast - fresh| / (reltol |fresh| + abstol) over every state and step
};

// One generator with a fixed seed supplies both the parameter factors and the formulas, so
// repeated runs of one build draw the same cases. Changing the number or shapes of the formulas
// also shifts the parameters of every later set.
Agreement measureAgreement() {
  const models::Model& model = chosenModel();
  std::mt19937 generator(2025u);
  std::uniform_real_distribution<double> logFactor(std::log(0.5), std::log(2.0));
  Agreement a;
  for (int set = 0; set < kAgreementSets; ++set) {
    Values params(defaultParams());
    // Uniform in the logarithm, so each factor lies between 0.5 and 2 and halving is as likely as
    // doubling; a draw of 0 leaves the parameter as it is.
    for (double& p : params) p *= std::exp(logFactor(generator));
    const std::vector<Values> reached =
        support::simulateSteps(model, initialState(), params, kStepLength, kSteps);
    const std::vector<std::string> formulas = formulasInside(generator, reached);
    if (formulas.empty()) continue;
    const core::SetResult fresh =
        core::runOneSet(settingsFor(core::Integration::fresh, formulas, true), params.data(), initialState().data());
    const core::SetResult fast =
        core::runOneSet(settingsFor(core::Integration::fast, formulas, true), params.data(), initialState().data());
    for (std::size_t f = 0; f < formulas.size(); ++f) {
      ++a.cases;
      if (fresh.verdicts[f] == fast.verdicts[f]) ++a.agreeing;
    }
    // A run can end once its formulas are decided, so the two trajectories may differ in length;
    // only the stretch both have is compared. The index k counts single state values, not steps.
    const std::size_t common = std::min(fresh.trajectory.size(), fast.trajectory.size());
    for (std::size_t k = 0; k < common; ++k) {
      // With tolerances of 1e-4 relative and 1e-6 absolute, a fresh value of 2 gives a scale of
      // 2.01e-4, and a difference of 4.02e-4 counts as a stray of 2. The absolute part keeps the
      // divisor above zero where the fresh value is 0.
      const double scale =
          model.solver.relativeTolerance * std::fabs(fresh.trajectory[k]) + model.solver.absoluteTolerance;
      a.worstStray = std::max(a.worstStray, std::fabs(fast.trajectory[k] - fresh.trajectory[k]) / scale);
    }
  }
  return a;
}

void agreement(benchmark::State& state) {
  Agreement a;
  for (auto _ : state) a = measureAgreement();
  state.counters["cases"] = static_cast<double>(a.cases);
  state.counters["agreeing"] = static_cast<double>(a.agreeing);
  state.counters["worst stray"] = a.worstStray;
}

// These names both register the benchmarks and look up their results in main(), so the two uses
// have to share one constant.
const char* const kFresh = "checks of one call, fresh (specified)";
const char* const kContinuous = "checks of one call, continuous";
const char* const kFast = "checks of one call, fast";
const char* const kFastWork = "fast mode's solver work";
const char* const kAgreement = "verdict agreement, fast vs fresh";

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark(kFresh, callsOf, core::Integration::fresh)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kContinuous, callsOf, core::Integration::continuous)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kFast, callsOf, core::Integration::fast)->Unit(benchmark::kMillisecond);
  // One iteration is enough here and for the agreement: both keep only the last iteration's
  // result, and the agreement starts from the same seed each time.
  benchmark::RegisterBenchmark(kFastWork, fastWork)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kAgreement, agreement)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::printf("\n");
  // Times are taken as milliseconds, so 4 ms per call becomes 250 calls/s. A benchmark that did
  // not run, for example because of a filter on the command line, gives 0, and the checks below
  // then leave out its line.
  const auto rate = [&](const char* name) { return collector.timePerCall.count(name) ? 1e3 / collector.timePerCall[name] : 0.0; };
  if (rate(kFresh) > 0) {
    for (const char* mode : {kContinuous, kFast}) {
      if (rate(mode) > 0) {
        std::printf("%s %s: %.4g calls/s against %.4g fresh, %.2fx\n", MODEL_NAME_LABEL, mode, rate(mode),
                    rate(kFresh), rate(mode) / rate(kFresh));
      }
    }
  }
  // The keys are the benchmark's name, a colon and the counter's name, and must match the spelling
  // used in fastWork().
  if (collector.timePerCall.count(kFastWork)) {
    const std::string w(kFastWork);
    std::printf("%s fast mode (%s Jacobian, %s solver) per output step: %.1f internal steps, %.1f rhs, "
                "%.2f Jacobians, %.2f LU, %.1f Newton iterations\n",
                MODEL_NAME_LABEL, collector.counters[w + ":exact"] > 0 ? "exact" : "difference-quotient",
                collector.counters[w + ":KLU"] > 0 ? "KLU" : "dense", collector.counters[w + ":internal steps"],
                collector.counters[w + ":rhs"], collector.counters[w + ":Jacobians"], collector.counters[w + ":LU"],
                collector.counters[w + ":Newton"]);
  }
  if (collector.timePerCall.count(kAgreement)) {
    const std::string a(kAgreement);
    const double cases = collector.counters[a + ":cases"];
    const double agreeing = collector.counters[a + ":agreeing"];
    // The percentage is of the cases actually compared, while the sets and formulas printed beside
    // it are the configured numbers, whose product can be larger.
    std::printf("%s fast and fresh verdicts agree on %.0f of %.0f (%.2f %%; %d parameter sets x %d formulas, "
                "thresholds inside each set's trajectory); states differ by at most %.3g x (reltol |x| + abstol)\n",
                MODEL_NAME_LABEL, agreeing, cases, cases > 0 ? 100.0 * agreeing / cases : 0.0, kAgreementSets,
                kFormulasPerSet, collector.counters[a + ":worst stray"]);
  }
  return 0;
}
