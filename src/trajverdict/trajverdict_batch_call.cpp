/*
 * Runs one model over many parameter sets and hands the host a matrix of verdicts, plus one struct
 * per set when a second output is wanted. The inputs are first checked and turned into column
 * pointers and run settings, then the sets go through core::runBatch, and the summary warnings and
 * outputs are built afterwards from the finished results. The parameter and state columns are
 * pointers into the host's arrays, not copies, so those arrays must stay alive until the run has
 * ended. Index j means the same set in the inputs, the results and the outputs.
 */
#include "trajverdict/trajverdict_batch_call.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "core/batch.h"
#include "core/derived_params.h"
#include "core/integration_names.h"
#include "core/solver_tolerances.h"
#include "host/console.h"
#include "host/error.h"
#include "host/interrupt.h"
#include "host/warning.h"
#include "trajverdict/argument_readers.h"
#include "trajverdict/details.h"
#include "trajverdict/failure_text.h"
#include "trajverdict/run_failures.h"
#include "trajverdict/options.h"
#include "trajverdict/progress_line.h"
#include "trajverdict/trajverdict_args.h"

namespace {

constexpr const char* kFunction = "trajverdict_batch";

struct BatchArguments {
  std::vector<const double*> params;  // one column of P per set
  // Has the same length as params once read, so the two can be paired by index.
  std::vector<const double*> x0s;     // one column of X0 per set (the same one when X0 has one column)
  core::RunSettings settings;
  int threads = 0;
  bool progress = false;
  bool quiet = false;  // no summary warnings
  // Options 'reltol' and 'abstol'; 0: the model's own.
  double relativeTolerance = 0.0;
  double absoluteTolerance = 0.0;
};

[[noreturn]] void failArgument(const char* reason, const std::string& text) {
  host::fail(std::string(kFunction) + ":" + reason, text);
}

// Column pointers of a real full double matrix with at least `rows` rows.
std::vector<const double*> columns(host::ArrayView a, const char* name, const char* reason, std::size_t rows,
                                   bool exactRows) {
  if (!a.isRealFullDouble() || a.dimensions().size() != 2) {
    failArgument(reason, std::string(name) + " must be a real, full double matrix");
  }
  const std::size_t have = a.rows();
  if ((exactRows && have != rows) || have < rows) {
    failArgument(reason, std::string(name) + " must have " + (exactRows ? "exactly " : "at least ") +
                             std::to_string(rows) + " rows, one column per set (got " + std::to_string(have) + ")");
  }
  if (a.columns() > static_cast<std::size_t>(INT_MAX)) failArgument(reason, std::string(name) + " has too many columns");
  std::vector<const double*> out;
  // Columns lie one after another, so the stride is the actual row count, not the number of rows
  // the model needs. With 7 rows given and 5 needed, the column at j = 2 starts at value 14, and
  // the 2 surplus rows are never reached.
  for (std::size_t j = 0; j < a.columns(); ++j) out.push_back(a.doubles() + j * have);
  return out;
}

BatchArguments readBatchArguments(const host::Arguments& in, const models::Model& model) {
  if (in.count() < 5) {
    failArgument("usage", "expected 5 inputs (P, X0, nsteps, formulas, dt) and options, got " +
                              std::to_string(in.count()));
  }
  BatchArguments args;
  args.params = columns(in[0], "P", "badParams", static_cast<std::size_t>(model.paramCount), false);
  std::vector<const double*> starts =
      columns(in[1], "X0", "badState", static_cast<std::size_t>(model.stateCount), true);
  const std::size_t sets = args.params.size();
  // A single start column is shared by repeating its pointer, not its values. With 4 sets, X0 may
  // have 1 or 4 columns; 2 or 3 are refused.
  if (starts.size() == 1) {
    args.x0s.assign(sets, starts[0]);
  } else if (starts.size() == sets) {
    args.x0s = std::move(starts);
  } else {
    failArgument("badState", "X0 must have 1 column or one per set (" + std::to_string(sets) + "), got " +
                                 std::to_string(starts.size()));
  }
  args.settings.nsteps = arguments::readSteps(kFunction, in[2], true);
  args.settings.formulas = arguments::readFormulaTexts(kFunction, in[3]);
  args.settings.dt = arguments::readScalar(kFunction, in[4], "dt", "badStepLength");
  args.settings.model = &model;
  // Failed solves are reported per set and in one summary line, not by the
  // library once per failure from every worker.
  args.settings.libraryReports = solver::LibraryReports::none;
  const options::Given given(kFunction, in, 5,
                             {"threads", "quiet", "integration", "logic", "progress", "trajectory", "reltol", "abstol"});
  args.threads = given.whole("threads");
  args.quiet = given.flag("quiet");
  args.settings.integration = core::integrationNamed(given.choice("integration"));
  args.settings.dialect = dialectNamed(given.choice("logic"));
  args.progress = given.flag("progress");
  args.settings.keepTrajectory = given.flag("trajectory");
  args.relativeTolerance = given.positive("reltol", 0.0);
  args.absoluteTolerance = given.positive("abstol", 0.0);
  arguments::requireRequestRules(kFunction, args.settings);
  // The verdict matrix takes its dimensions as int, so 3 formulas over 1000000000 sets are refused
  // here, before any work. Counting zero sets as one keeps the formula count itself within an int
  // when P has no columns.
  if (args.settings.formulas.size() * std::max<std::size_t>(sets, 1) > static_cast<std::size_t>(INT_MAX)) {
    failArgument("badFormulas", "too many verdicts (formulas x sets)");
  }
  return args;
}

std::vector<core::SetResult> runSets(const BatchArguments& args) {
  ProgressLine line(kFunction);
  core::Monitor monitor;
  monitor.interruptRequested = [] { return host::interruptRequested(); };
  monitor.fewerThreads = [](const std::string& note) { host::warn(std::string(kFunction) + ":fewerThreads", note); };
  if (args.progress) {
    // The callback holds the progress line by reference, so the line must outlive runBatch;
    // declaring it first in this function ensures that. An empty text from update means there is
    // nothing to print this time.
    monitor.progress = [&line](std::size_t done, std::size_t total) {
      const std::string text = line.update(done, total);
      if (!text.empty()) host::print(text);
    };
  }
  const std::vector<core::SetResult> results = withHostErrors(
      kFunction, [&] { return core::runBatch(args.settings, args.params, args.x0s, args.threads, monitor); });
  if (args.progress) host::print(line.finish(results.size()));
  return results;
}

// One warning for all sets with failed solves, one for all refused sets.
void reportSummary(const std::vector<core::SetResult>& results, Dialect dialect) {
  // Each first... index means something only when its count is above 0, which is why the warnings
  // below test the count before they index into results.
  std::size_t failed = 0, refused = 0, warned = 0, firstFailed = 0, firstRefused = 0, firstWarned = 0;
  std::size_t readNan = 0, firstReadNan = 0;
  for (std::size_t j = 0; j < results.size(); ++j) {
    // The count goes up only when the left side holds, and the index is stored only on the first
    // hit. If the sets at j = 2 and j = 5 match, the count ends at 2 and the index stays 2,
    // reported as set 3. One set may count under several headings.
    if (!nanReadingText(results[j], dialect).empty() && readNan++ == 0) firstReadNan = j;
    if (results[j].failedSteps > 0 && failed++ == 0) firstFailed = j;
    if (results[j].refused && refused++ == 0) firstRefused = j;
    if (!results[j].warnings.empty() && warned++ == 0) firstWarned = j;
  }
  const std::string total = std::to_string(results.size());
  if (failed > 0) {
    host::warn(std::string(kFunction) + ":solverFailure",
               std::to_string(failed) + " of " + total + " sets had failed solver steps (first: set " +
                   std::to_string(firstFailed + 1) + ", " + firstFailureText(results[firstFailed]) + ")");
  }
  if (refused > 0) {
    host::warn(std::string(kFunction) + ":refusedSets",
               std::to_string(refused) + " of " + total + " sets were refused and not simulated (first: set " +
                   std::to_string(firstRefused + 1) + ", " + results[firstRefused].refusal + ")");
  }
  if (readNan > 0) {
    host::warn(std::string(kFunction) + ":nanState",
               std::to_string(readNan) + " of " + total + " sets read NaN states (first: set " +
                   std::to_string(firstReadNan + 1) + ", " + nanReadingText(results[firstReadNan], dialect) + ")");
  }
  if (warned > 0) {
    host::warn(std::string(kFunction) + ":derivedParams",
               core::replacedParamsSummary(warned, results.size(), firstWarned + 1, results[firstWarned].warnings.front()));
  }
}

// One row per formula and one column per set, filled column by column: with 5 formulas, the
// verdict at c = 1 of the set at j = 2 goes to element 11. Each result must hold a verdict for
// every formula, refused sets included.
host::OwnedArray verdictMatrix(const std::vector<core::SetResult>& results, std::size_t formulas) {
  host::OwnedArray v = host::OwnedArray::doubleMatrix(static_cast<int>(formulas), static_cast<int>(results.size()));
  double* out = v.doubles();
  for (std::size_t j = 0; j < results.size(); ++j) {
    for (std::size_t c = 0; c < formulas; ++c) out[j * formulas + c] = static_cast<double>(results[j].verdicts[c]);
  }
  return v;
}

}  // namespace

void runTrajverdictBatch(const host::Arguments& in, host::Results& out, const models::Model& model) {
  BatchArguments args = readBatchArguments(in, model);
  const models::Model tuned = core::withTolerances(model, args.relativeTolerance, args.absoluteTolerance);
  // Replaces the pointer stored while reading the arguments. The settings only point to the
  // adjusted model, so it must stay in scope until runSets returns.
  args.settings.model = &tuned;
  // Robustness is computed only when the details output will carry it and the dialect is not the
  // specified one; the same setting selects the fields below, so the struct and the results agree.
  args.settings.robustness = out.wanted(1) && args.settings.dialect != Dialect::specified;
  const std::vector<core::SetResult> results = runSets(args);
  if (!args.quiet) reportSummary(results, args.settings.dialect);
  out.set(0, verdictMatrix(results, args.settings.formulas.size()));
  if (out.wanted(1)) {
    const details::Fields fields =
        details::fieldsFor(model, args.settings.keepTrajectory, true, args.settings.robustness);
    host::OwnedArray more =
        host::OwnedArray::structMatrix(1, static_cast<int>(results.size()), details::fieldNames(fields));
    for (std::size_t j = 0; j < results.size(); ++j) details::fill(more, j, results[j], fields, model);
    out.set(1, std::move(more));
  }
}
