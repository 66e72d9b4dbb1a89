// The speed table, per model and mode (a fresh solver per step, the
// plug-in's default; one continuous integration, 'integration' 'continuous';
// the fast mode, 'integration' 'fast'):
//   - calls per second of the plug-in, and of the plug-in built on the
//     packaged SUNDIALS (the same call: 100 steps of 1, four formulas, the
//     model's shipped data);
//   - the same checks in this process with the project's solver and with
//     the straightforward form (the library's own dense matrix and
//     difference-quotient Jacobian, on the same library build; the fast
//     mode has none);
//   - the solver's work per output step (internal steps, right-hand sides
//     of the integrator and of the Jacobians, Jacobians, LU factorisations,
//     Newton iterations, each a linear solve);
//   - the share of the floor reached: the time the necessary work takes on
//     its own (the right-hand sides counted, at the run's states; every LU
//     and every solve of the run, on the very matrices and right sides the
//     run met, recorded, with the library's dense routines), over the time
//     the project's checks take (for the dense modes).
// Ends with the table, from the medians of the repetitions asked for.
#include <benchmark/benchmark.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/run_loop.h"
#include "data_file.h"
#include "formula/model_checker.h"
#include "host/standin/standin_host.h"
#include "models/model.h"
#include "plugin_calls.h"
#include "run_summary.h"
#include "solver/continuous_sim.h"
#include "solver/fast_sim.h"
#include "solver/fresh_step.h"
#include "solver/jacobian_pattern.h"
#include "solver/sundials_handles.h"
#include "solver/watched_model.h"
#include "solver/work_counts.h"
#include "trajectory.h"

namespace {

using Values = std::vector<double>;

constexpr int kSteps = 100;
constexpr double kStepLength = 1.0;
// Typical formulas; the unbounded G keeps every call running all steps.
const std::vector<std::string> kFormulas = {"F{20}(G{80}[3,0.1,-1])", "G{10}[2,0,1e9]",
                                            "([1,0,1e9])U([3,5,-1])", "G[3,0,1e9]"};

// One model of the table: its value, data and plug-ins (TABLE_MODELS holds
// "name|params|x0|plug-in|packaged plug-in" entries, separated by ',').
struct TableModel {
  const models::Model* model = nullptr;
  std::string name;
  Values params, x0;
  std::string plugin, packagedPlugin;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<TableModel> tableModels() {
  std::vector<TableModel> table;
  for (const std::string& entry : split(TABLE_MODELS, ',')) {
    const std::vector<std::string> f = split(entry, '|');
    if (f.size() != 5) throw std::runtime_error("bad TABLE_MODELS entry: " + entry);
    TableModel m;
    m.name = f[0];
    m.model = models::findBuiltModel(f[0]);
    if (m.model == nullptr) throw std::runtime_error("no built model " + f[0]);
    m.params = support::loadDataFile(f[1]);
    m.x0 = support::loadDataFile(f[2]);
    m.plugin = f[3];
    m.packagedPlugin = f[4];
    table.push_back(std::move(m));
  }
  return table;
}

enum class Mode { fresh, continuous, fast };
const char* modeName(Mode mode) {
  return mode == Mode::fresh ? "fresh" : mode == Mode::continuous ? "continuous" : "fast";
}
constexpr Mode kModes[] = {Mode::fresh, Mode::continuous, Mode::fast};

// ---- whole plug-in calls ----

void pluginCalls(benchmark::State& state, const TableModel* m, Mode mode, bool packaged) {
  const standin::Plugin plugin((packaged ? m->packagedPlugin : m->plugin).c_str());
  const standin::Array p = standin::row(m->params);
  const standin::Array x0 = standin::row(m->x0);
  const standin::Array nsteps = standin::scalar(kSteps);
  const standin::Array formulas = standin::strings(kFormulas);
  const standin::Array dt = standin::scalar(kStepLength);
  const standin::Array option = standin::text("integration");
  const standin::Array integration = standin::text(modeName(mode));
  std::vector<const mxArray*> args = {p.get(), x0.get(), nsteps.get(), formulas.get(), dt.get()};
  if (mode != Mode::fresh) args.insert(args.end(), {option.get(), integration.get()});
  timePluginCalls(state, plugin, args);
}

// ---- the checks of one call in this process, with the solver's work ----

solver::WorkCounts checksOfOneCall(const TableModel& m, Mode mode, solver::LinearAlgebra algebra,
                                   const solver::JacobianPattern* pattern) {
  std::vector<FormulaChecker> checkers;
  for (const std::string& f : kFormulas) checkers.emplace_back(f, Dialect::specified);
  const models::Model& model = *m.model;
  if (mode == Mode::fast) {
    solver::FastStepper stepper(model, m.x0.data(), m.params.data(), kStepLength);
    runChecks(checkers, m.x0.data(), model.stateCount, kSteps,
              [&stepper](const double*, double* record) { return stepper(record) >= 0; });
    return stepper.work();
  }
  if (mode == Mode::continuous) {
    solver::ContinuousStepper stepper(model, m.x0.data(), m.params.data(), kStepLength,
                                      solver::LibraryReports::toStandardError, algebra);
    runChecks(checkers, m.x0.data(), model.stateCount, kSteps,
              [&stepper](const double*, double* record) { return stepper(record) >= 0; });
    return stepper.work();
  }
  solver::FreshStepper stepper(model, m.params.data(), kStepLength, nullptr, solver::LibraryReports::toStandardError,
                               algebra, pattern);
  runChecks(checkers, m.x0.data(), model.stateCount, kSteps,
            [&stepper](const double* from, double* record) { return stepper(from, record); });
  return stepper.work();
}

void checks(benchmark::State& state, const TableModel* m, Mode mode, bool straightforward) {
  // The project's form is what the plug-in runs: for a straight-line model,
  // the grouped Jacobian over the pattern probed at the start.
  std::unique_ptr<solver::JacobianPattern> pattern;
  if (!straightforward && mode == Mode::fresh && m->model->straightLineRhs) {
    pattern = std::make_unique<solver::JacobianPattern>(
        solver::probeJacobianPattern(*m->model, m->params.data(), m->x0.data()));
  }
  const solver::LinearAlgebra algebra =
      straightforward ? solver::LinearAlgebra::library : solver::LinearAlgebra::fewerOperations;
  solver::WorkCounts work;
  for (auto _ : state) work = checksOfOneCall(*m, mode, algebra, pattern.get());
  state.counters["calls/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["steps"] = static_cast<double>(work.steps);
  state.counters["rhs"] = static_cast<double>(work.rhsEvaluations);
  state.counters["DQ rhs"] = static_cast<double>(work.jacobianRhsEvaluations);
  state.counters["Jacobians"] = static_cast<double>(work.jacobians);
  state.counters["LU"] = static_cast<double>(work.factorisations);
  state.counters["Newton"] = static_cast<double>(work.newtonIterations);
}

// ---- the isolated cost of each unit of work ----

// The units are timed on what a call's own run hands them: the Newton
// matrices its solver factors and the right sides it solves for, recorded
// by a linear solver that passes every call on to the library's dense one.
struct Recording {
  std::vector<Values> matrices;            // I - gamma J, as each LU found it
  std::vector<Values> rightSides;          // b of each solve
  std::vector<std::size_t> factorsOfSolve;  // the matrix whose LU each solve used
  std::vector<Values> states;              // the state of each output step
};

struct RecordingSolver {
  SUNLinearSolver library;  // not owned
  Recording* out;
};

RecordingSolver& recorder(SUNLinearSolver s) { return *static_cast<RecordingSolver*>(s->content); }

SUNLinearSolver recordingSolver(SUNLinearSolver library, Recording& out, SUNContext context) {
  SUNLinearSolver s = SUNLinSolNewEmpty(context);
  s->content = new RecordingSolver{library, &out};
  s->ops->gettype = [](SUNLinearSolver) { return SUNLINEARSOLVER_DIRECT; };
  s->ops->initialize = [](SUNLinearSolver self) { return SUNLinSolInitialize(recorder(self).library); };
  s->ops->setup = [](SUNLinearSolver self, SUNMatrix a) {
    const sunrealtype* data = SM_DATA_D(a);
    recorder(self).out->matrices.emplace_back(data, data + SM_LDATA_D(a));
    return SUNLinSolSetup(recorder(self).library, a);
  };
  s->ops->solve = [](SUNLinearSolver self, SUNMatrix a, N_Vector x, N_Vector b, sunrealtype tol) {
    Recording& r = *recorder(self).out;
    r.rightSides.emplace_back(NV_DATA_S(b), NV_DATA_S(b) + NV_LENGTH_S(b));
    r.factorsOfSolve.push_back(r.matrices.size() - 1);
    return SUNLinSolSolve(recorder(self).library, a, x, b, tol);
  };
  s->ops->free = [](SUNLinearSolver self) {
    delete static_cast<RecordingSolver*>(self->content);
    self->content = nullptr;
    SUNLinSolFreeEmpty(self);
    return 0;
  };
  return s;
}

// The straightforward form's run of one call (the same matrices, bit for
// bit, as the project's), recorded.
Recording recordRun(const TableModel& m, Mode mode) {
  Recording r;
  solver::WatchedModel watched{m.model, m.params.data(), nullptr};
  solver::Solver s;
  solver::setUpSolver(s, *m.model, m.x0.data(), &watched, solver::watchedRhs, solver::LibraryReports::none,
                      solver::LinearAlgebra::library);
  const solver::LinearSolver recording(recordingSolver(s.linearSolver.get(), r, s.context.get()));
  CVodeSetLinearSolver(s.memory.get(), recording.get(), s.matrix.get());
  Values state = m.x0;
  for (int k = 1; k <= kSteps; ++k) {
    r.states.push_back(state);
    if (mode == Mode::fresh) {
      if (k > 1) {
        std::copy(state.begin(), state.end(), NV_DATA_S(s.vector.get()));
        CVodeReInit(s.memory.get(), solver::startTime, s.vector.get());
      }
      if (solver::solveToOutput(s, watched, kStepLength, state.data()) < 0) break;
    } else {
      sunrealtype reached = 0;
      if (CVode(s.memory.get(), k * kStepLength, s.vector.get(), &reached, CV_NORMAL) < 0) break;
      std::copy(NV_DATA_S(s.vector.get()), NV_DATA_S(s.vector.get()) + state.size(), state.begin());
    }
  }
  return r;
}

// One iteration: every LU of the run (each on a fresh copy of its matrix),
// or only the copies, to subtract.
void unitFactorisations(benchmark::State& state, const TableModel* m, Mode mode, bool withLU) {
  const Recording r = recordRun(*m, mode);
  const auto n = static_cast<sunindextype>(m->x0.size());
  Values work(static_cast<std::size_t>(n * n));
  std::vector<sunrealtype*> columns(static_cast<std::size_t>(n));
  for (sunindextype j = 0; j < n; ++j) columns[static_cast<std::size_t>(j)] = work.data() + j * n;
  std::vector<sunindextype> pivots(static_cast<std::size_t>(n));
  for (auto _ : state) {
    for (const Values& matrix : r.matrices) {
      std::copy(matrix.begin(), matrix.end(), work.begin());
      if (withLU) benchmark::DoNotOptimize(SUNDlsMat_denseGETRF(columns.data(), n, n, pivots.data()));
      benchmark::ClobberMemory();
    }
  }
}

// One iteration: every solve of the run with its factors, or only the
// copies of the right sides.
void unitSolves(benchmark::State& state, const TableModel* m, Mode mode, bool withSolve) {
  Recording r = recordRun(*m, mode);
  const auto n = static_cast<sunindextype>(m->x0.size());
  std::vector<std::vector<sunrealtype*>> columns(r.matrices.size());
  std::vector<std::vector<sunindextype>> pivots(r.matrices.size(), std::vector<sunindextype>(static_cast<std::size_t>(n)));
  for (std::size_t f = 0; f < r.matrices.size(); ++f) {
    for (sunindextype j = 0; j < n; ++j) columns[f].push_back(r.matrices[f].data() + j * n);
    SUNDlsMat_denseGETRF(columns[f].data(), n, n, pivots[f].data());
  }
  Values b(static_cast<std::size_t>(n));
  for (auto _ : state) {
    for (std::size_t k = 0; k < r.rightSides.size(); ++k) {
      std::copy(r.rightSides[k].begin(), r.rightSides[k].end(), b.begin());
      const std::size_t f = r.factorsOfSolve[k];
      if (withSolve) SUNDlsMat_denseGETRS(columns[f].data(), n, pivots[f].data(), b.data());
      benchmark::DoNotOptimize(b.data());
    }
  }
}

// One iteration: one right-hand side at each output step's state.
void unitRhs(benchmark::State& state, const TableModel* m) {
  const Recording r = recordRun(*m, Mode::fresh);
  const solver::Context context = solver::makeContext();
  const auto n = static_cast<sunindextype>(m->x0.size());
  std::vector<Values> states = r.states;
  Values slope(m->x0.size());
  const solver::Vector f(N_VMake_Serial(n, slope.data(), context.get()));
  std::vector<solver::Vector> ys;
  for (Values& x : states) ys.emplace_back(N_VMake_Serial(n, x.data(), context.get()));
  auto* const params = const_cast<double*>(m->params.data());
  for (auto _ : state) {
    for (const solver::Vector& y : ys) benchmark::DoNotOptimize(m->model->rhs(0.0, y.get(), f.get(), params));
  }
  state.counters["states"] = static_cast<double>(ys.size());
}

// ---- the table ----

std::string benchName(const TableModel& m, const std::string& what) { return m.name + " " + what; }
std::string benchName(const TableModel& m, Mode mode, const std::string& what) {
  return m.name + " " + modeName(mode) + " " + what;
}

// A figure of the table, or "-" where there is none.
std::string figure(double value, const char* format) {
  if (!(value > 0)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void printTable(const std::vector<TableModel>& table, SummaryReporter& r) {
  const auto perSecond = [&r](const std::string& name) {
    const auto found = r.timePerCall.find(name);
    return found == r.timePerCall.end() || found->second <= 0 ? 0.0 : 1e3 / found->second;  // ms per call
  };
  const auto milliseconds = [&r](const std::string& name) {
    const auto found = r.timePerCall.find(name);
    return found == r.timePerCall.end() ? 0.0 : found->second;
  };
  std::printf("\n%-9s %-10s | %9s %9s %6s | %9s %9s %6s | %6s %6s %6s %5s %5s %6s | %5s\n", "model", "mode",
              "plug-in", "packaged", "x", "project", "straight", "x", "steps", "rhs", "DQ rhs", "Jac", "LU",
              "Newton", "floor");
  std::printf("%-9s %-10s | %9s %9s %6s | %9s %9s %6s | %34s | %5s\n", "", "", "calls/s", "calls/s", "", "calls/s",
              "calls/s", "", "per output step", "share");
  for (const TableModel& m : table) {
    const std::string rhsUnit = benchName(m, "unit: right-hand sides at the output steps");
    const double rhsStates = r.counters[rhsUnit + ":states"];
    const double rhs = rhsStates > 0 ? milliseconds(rhsUnit) / rhsStates : 0.0;
    for (Mode mode : kModes) {
      const double plugin = perSecond(benchName(m, mode, "plug-in"));
      const double packaged = perSecond(benchName(m, mode, "plug-in, packaged SUNDIALS"));
      const std::string project = benchName(m, mode, "checks, project's solver");
      const double own = perSecond(project);
      const double straight = perSecond(benchName(m, mode, "checks, straightforward form"));
      const auto count = [&](const char* c) { return r.counters[project + ":" + c]; };
      const double floorMilliseconds =
          (count("rhs") + count("DQ rhs")) * rhs +
          milliseconds(benchName(m, mode, "unit: the run's LUs")) -
          milliseconds(benchName(m, mode, "unit: the run's LUs, copies only")) +
          milliseconds(benchName(m, mode, "unit: the run's solves")) -
          milliseconds(benchName(m, mode, "unit: the run's solves, copies only"));
      const bool recorded = r.timePerCall.count(benchName(m, mode, "unit: the run's LUs")) != 0;
      std::printf("%-9s %-10s | %9s %9s %6s | %9s %9s %6s | %6.1f %6.1f %6.1f %5.2f %5.2f %6.1f | %5s\n",
                  m.name.c_str(), modeName(mode), figure(plugin, "%.1f").c_str(), figure(packaged, "%.1f").c_str(),
                  figure(packaged > 0 ? plugin / packaged : 0.0, "%.2f").c_str(), figure(own, "%.1f").c_str(),
                  figure(straight, "%.1f").c_str(), figure(straight > 0 ? own / straight : 0.0, "%.2f").c_str(),
                  count("steps") / kSteps, count("rhs") / kSteps, count("DQ rhs") / kSteps,
                  count("Jacobians") / kSteps, count("LU") / kSteps, count("Newton") / kSteps,
                  figure(recorded ? 100.0 * floorMilliseconds * own / 1e3 : 0.0, "%.0f%%").c_str());
    }
  }
  std::printf("x: the plug-in over the packaged build, and the project's solver over the straightforward form "
              "(CPU time).\nfloor: the right-hand sides, LUs and solves of the run, each timed on its own, over the "
              "project's time per call.\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<TableModel> table = tableModels();
  for (const TableModel& m : table) {
    const TableModel* const p = &m;
    for (Mode mode : kModes) {
      benchmark::RegisterBenchmark(benchName(m, mode, "plug-in").c_str(), pluginCalls, p, mode, false)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(benchName(m, mode, "plug-in, packaged SUNDIALS").c_str(), pluginCalls, p, mode,
                                   true)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(benchName(m, mode, "checks, project's solver").c_str(), checks, p, mode, false)
          ->Unit(benchmark::kMillisecond);
      // The fast mode has no straightforward form of its own.
      if (mode == Mode::fast) continue;
      benchmark::RegisterBenchmark(benchName(m, mode, "checks, straightforward form").c_str(), checks, p, mode, true)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(benchName(m, "unit: right-hand sides at the output steps").c_str(), unitRhs, p)
        ->Unit(benchmark::kMillisecond);
    for (Mode mode : {Mode::fresh, Mode::continuous}) {  // the recorded runs use the dense solver
      benchmark::RegisterBenchmark(benchName(m, mode, "unit: the run's LUs").c_str(), unitFactorisations, p, mode,
                                   true)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(benchName(m, mode, "unit: the run's LUs, copies only").c_str(),
                                   unitFactorisations, p, mode, false)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(benchName(m, mode, "unit: the run's solves").c_str(), unitSolves, p, mode, true)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(benchName(m, mode, "unit: the run's solves, copies only").c_str(), unitSolves, p,
                                   mode, false)
          ->Unit(benchmark::kMillisecond);
    }
  }
  SummaryReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  printTable(table, reporter);
  return 0;
}
