// The solver's two builds and two modes, side by side for one model:
//   - the same trajverdict call (the demo's data, four formulas, 100 steps)
//     on the plug-in over the optimised SUNDIALS and over the system one;
//   - the same checks fed by a fresh solver per step (the plug-in's way)
//     and by one continuous integration;
//   - the plug-in's fresh steps (one solver, reinitialised per step) with
//     the project's Newton matrix, also with the difference-quotient
//     Jacobian in groups of columns (the model's pattern probed), and with
//     the library's own dense matrix and Jacobian (the previous form; the
//     same bits), with the solver's work per step;
//   - how often the two modes agree, over random parameter sets and formulas.
// Ends with a summary of calls per second, speed-ups and agreement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_file.h"
#include "model_runs.h"
#include "trajectory.h"
#include "formula/model_checker.h"
#include "host/standin/standin_host.h"
#include "models/chosen_model.h"
#include "plugin_calls.h"
#include "solver/continuous_sim.h"
#include "solver/fresh_step.h"
#include "solver/jacobian_pattern.h"
#include "solver/work_counts.h"
#include "core/run_loop.h"

namespace {

using model_runs::defaultParams;
using model_runs::initialState;
using model_runs::kStepLength;
using model_runs::kSteps;
using model_runs::number;
using model_runs::SummaryReporter;
using model_runs::Values;

constexpr int kAgreementSets = 400;
constexpr int kFormulasPerSet = 10;

const std::vector<std::string>& kFormulas = model_runs::typicalFormulas();

// ---- whole plug-in calls, one per SUNDIALS build ----

void trajverdictCalls(benchmark::State& state, const char* pluginPath) {
  const standin::Plugin plugin(pluginPath);
  const standin::Array p = standin::row(defaultParams());
  const standin::Array x0 = standin::row(initialState());
  const standin::Array nsteps = standin::scalar(kSteps);
  const standin::Array formulas = standin::strings(kFormulas);
  const standin::Array dt = standin::scalar(kStepLength);
  timePluginCalls(state, plugin, {p.get(), x0.get(), nsteps.get(), formulas.get(), dt.get()});
}

// ---- the checks of one call, fed by either mode ----

// The checks as the plug-in's run loop makes them, with the stepper given.
std::vector<int> verdicts(const Stepper& step, const std::vector<std::string>& formulas) {
  std::vector<FormulaChecker> checkers;
  for (const std::string& f : formulas) checkers.emplace_back(f, Dialect::specified);
  return runChecks(checkers, initialState().data(), chosenModel().stateCount, kSteps, step).verdicts;
}

// The plug-in's mode: a fresh solver from the current state per step.
std::vector<int> freshVerdicts(const Values& params, const std::vector<std::string>& formulas) {
  return verdicts(
      [&params](const double* from, double* stepRecord) {
        return solver::freshStep(chosenModel(), from, params.data(), kStepLength, stepRecord);
      },
      formulas);
}

// One integration over the whole run, read at each output time.
std::vector<int> continuousVerdicts(const Values& params, const std::vector<std::string>& formulas) {
  solver::ContinuousStepper continuous(chosenModel(), initialState().data(), params.data(), kStepLength);
  return verdicts([&continuous](const double*, double* stepRecord) { return continuous(stepRecord) >= 0; },
                  formulas);
}

// The plug-in's stepper, one solver reinitialised at every step, with the
// linear algebra given; its work counts are left in `work`.
std::vector<int> reinitialisedVerdicts(const Values& params, const std::vector<std::string>& formulas,
                                       solver::LinearAlgebra algebra, const solver::JacobianPattern* pattern,
                                       solver::WorkCounts& work) {
  solver::FreshStepper stepper(chosenModel(), params.data(), kStepLength, nullptr,
                               solver::LibraryReports::toStandardError, algebra, pattern);
  std::vector<int> result = verdicts(
      [&stepper](const double* from, double* stepRecord) { return stepper(from, stepRecord); }, formulas);
  work = stepper.work();
  return result;
}

// The pattern of the model's Jacobian, probed at the initial state.
const solver::JacobianPattern& modelPattern() {
  static const solver::JacobianPattern pattern =
      solver::probeJacobianPattern(chosenModel(), defaultParams().data(), initialState().data());
  return pattern;
}

void reinitialisedChecks(benchmark::State& state, solver::LinearAlgebra algebra, bool grouped) {
  solver::WorkCounts work;
  const solver::JacobianPattern* pattern = grouped ? &modelPattern() : nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reinitialisedVerdicts(defaultParams(), kFormulas, algebra, pattern, work));
  }
  state.counters["calls/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  // Per output step, from the solver's own counters of the last call.
  const double steps = kSteps;
  state.counters["internal steps"] = static_cast<double>(work.steps) / steps;
  state.counters["rhs"] = static_cast<double>(work.rhsEvaluations) / steps;
  state.counters["DQ rhs"] = static_cast<double>(work.jacobianRhsEvaluations) / steps;
  state.counters["Jacobians"] = static_cast<double>(work.jacobians) / steps;
  state.counters["LU"] = static_cast<double>(work.factorisations) / steps;
  state.counters["Newton"] = static_cast<double>(work.newtonIterations) / steps;
}

template <std::vector<int> (*mode)(const Values&, const std::vector<std::string>&)>
void checksOfOneCall(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(mode(defaultParams(), kFormulas));
  state.counters["calls/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// ---- agreement of the modes ----

// Formulas over the states the default run passes through, so that many
// thresholds lie where trajectories really go.
std::vector<std::string> randomFormulas(std::mt19937& generator, const std::vector<Values>& reached) {
  std::uniform_int_distribution<int> stateIndex(1, chosenModel().stateCount);
  std::uniform_int_distribution<std::size_t> stepIndex(1, reached.size() - 1);
  std::uniform_int_distribution<int> bound(1, kSteps);
  std::uniform_int_distribution<int> shape(0, 3);
  const auto threshold = [&](int i) {
    return number(reached[stepIndex(generator)][static_cast<std::size_t>(i - 1)]);
  };
  std::vector<std::string> formulas;
  for (int f = 0; f < kFormulasPerSet; ++f) {
    const int i = stateIndex(generator);
    const std::string s = std::to_string(i);
    switch (shape(generator)) {
      case 0:
        formulas.push_back("F{" + std::to_string(bound(generator)) + "}[" + s + "," + threshold(i) + ",-1]");
        break;
      case 1:
        formulas.push_back("G{" + std::to_string(bound(generator)) + "}[" + s + ",0," + threshold(i) + "]");
        break;
      case 2: {
        const int j = stateIndex(generator);
        formulas.push_back("([" + s + ",0," + threshold(i) + "])U([" + std::to_string(j) + "," +
                           threshold(j) + ",-1])");
        break;
      }
      default:
        formulas.push_back("F{" + std::to_string(bound(generator)) + "}(G{" +
                           std::to_string(bound(generator)) + "}[" + s + "," + threshold(i) + ",-1])");
    }
  }
  return formulas;
}

struct Agreement {
  int cases = 0;
  int agreeing = 0;
  int decidedFresh = 0;  // cases the fresh mode decides (not -1)
};

Agreement measureAgreement() {
  std::mt19937 generator(4242u);
  std::uniform_real_distribution<double> factor(0.5, 1.5);
  const std::vector<Values> reached = support::simulateSteps(chosenModel(), initialState(), defaultParams(), kStepLength, kSteps);
  Agreement a;
  for (int s = 0; s < kAgreementSets; ++s) {
    Values params(defaultParams());
    for (double& p : params) p *= factor(generator);
    const std::vector<std::string> formulas = randomFormulas(generator, reached);
    const std::vector<int> fresh = freshVerdicts(params, formulas);
    const std::vector<int> continuous = continuousVerdicts(params, formulas);
    for (std::size_t f = 0; f < formulas.size(); ++f) {
      ++a.cases;
      if (fresh[f] == continuous[f]) ++a.agreeing;
      if (fresh[f] != -1) ++a.decidedFresh;
    }
  }
  return a;
}

void modeAgreement(benchmark::State& state) {
  Agreement a;
  for (auto _ : state) a = measureAgreement();
  state.counters["cases"] = a.cases;
  state.counters["agreeing"] = a.agreeing;
  state.counters["decided"] = a.decidedFresh;
}

// ---- summary ----

const char* const kOptimisedCall = "trajverdict call, optimised SUNDIALS";
const char* const kSystemCall = "trajverdict call, system SUNDIALS";
const char* const kFreshChecks = "checks of one call, fresh solver per step";
const char* const kContinuousChecks = "checks of one call, one continuous integration";
const char* const kAgreement = "verdict agreement, continuous vs fresh";
const char* const kProjectAlgebra = "checks of one call, reinitialised fresh steps";
const char* const kGroupedJacobian = "checks of one call, reinitialised fresh steps, grouped DQ Jacobian";
const char* const kLibraryAlgebra = "checks of one call, reinitialised fresh steps, library's matrix and Jacobian";

void printRatio(const SummaryReporter& r, const char* what, const char* fastName, const char* fast,
                const char* slowName, const char* slow) {
  const auto s = r.timePerCall.find(slow);
  const auto f = r.timePerCall.find(fast);
  if (s == r.timePerCall.end() || f == r.timePerCall.end()) return;
  std::printf("%s %s: %s %.3g calls/s, %s %.3g calls/s of CPU time, %.2fx\n", MODEL_NAME_LABEL, what, fastName,
              1e3 / f->second, slowName, 1e3 / s->second, s->second / f->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark(kOptimisedCall, trajverdictCalls, TRAJVERDICT_PATH)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kSystemCall, trajverdictCalls, SYSTEM_TRAJVERDICT_PATH)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kFreshChecks, checksOfOneCall<freshVerdicts>)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kContinuousChecks, checksOfOneCall<continuousVerdicts>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kAgreement, modeAgreement)->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark(kProjectAlgebra, reinitialisedChecks, solver::LinearAlgebra::fewerOperations, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kGroupedJacobian, reinitialisedChecks, solver::LinearAlgebra::fewerOperations, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kLibraryAlgebra, reinitialisedChecks, solver::LinearAlgebra::library, false)
      ->Unit(benchmark::kMillisecond);

  SummaryReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;

  std::printf("\n");
  printRatio(reporter, "trajverdict", "optimised SUNDIALS", kOptimisedCall, "system SUNDIALS",
             kSystemCall);
  printRatio(reporter, "checks of one call", "continuous", kContinuousChecks, "fresh per step",
             kFreshChecks);
  printRatio(reporter, "fresh steps", "project Newton matrix", kProjectAlgebra, "previous form", kLibraryAlgebra);
  printRatio(reporter, "fresh steps", "project Newton matrix and grouped DQ Jacobian", kGroupedJacobian,
             "previous form", kLibraryAlgebra);
  for (const char* form : {kLibraryAlgebra, kGroupedJacobian}) {
    if (reporter.timePerCall.count(form) == 0) continue;
    const std::string p(form);
    std::printf("%s solver work per output step, %s: %.1f internal steps, %.1f rhs, %.1f DQ rhs, %.2f Jacobians, "
                "%.2f LU, %.1f Newton iterations\n",
                MODEL_NAME_LABEL, form == kLibraryAlgebra ? "previous form" : "grouped DQ Jacobian",
                reporter.counters[p + ":internal steps"], reporter.counters[p + ":rhs"], reporter.counters[p + ":DQ rhs"],
                reporter.counters[p + ":Jacobians"], reporter.counters[p + ":LU"], reporter.counters[p + ":Newton"]);
  }
  if (reporter.timePerCall.count(kAgreement) != 0) {
    const std::string a(kAgreement);
    std::printf("%s modes agree on %.0f of %.0f verdicts (%d parameter sets x %d formulas; "
                "%.0f decided by the fresh mode)\n",
                MODEL_NAME_LABEL, reporter.counters[a + ":agreeing"], reporter.counters[a + ":cases"],
                kAgreementSets, kFormulasPerSet, reporter.counters[a + ":decided"]);
  }
  return 0;
}
