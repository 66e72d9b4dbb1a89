/*
 * Turns the argument list into a RunnerOptions and builds the text for --help. parseOptions walks
 * the arguments once, splits each into a flag and its value and passes the pair to setOption,
 * which picks the parser for that flag and stores the result. Checks that need more than one
 * option wait until the loop is over. A refusal made here goes through failUsage and leaves as a
 * UsageError, so the first problem found ends the parse. Names, choices and ranges that have a
 * rule in core are checked by that rule and refused with its message.
 */
#include "runner_options.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "core/integration_names.h"
#include "core/option_rules.h"
#include "core/request_rules.h"
#include "core/result_fields.h"
#include "runner_errors.h"

namespace runner {

namespace {

// One line per column of the status table, from the table of result fields.
std::string statusColumnsHelp() {
  // Built from the table at run time, so a field added there appears in the help by itself. The 21
  // leading spaces line the columns up with the descriptions in helpText, and each line ends in a
  // newline so that the text after it can follow directly.
  std::string lines;
  for (const core::ResultField& f : core::resultFields()) {
    std::string column = f.column;
    // A per-formula field stands for one column per formula: a column called rob would be shown as
    // rob1..robn.
    if (core::isPerFormula(f)) column += std::string("1..") + f.column + "n";
    // Pads the name to 20 characters: rob1..robn has 10, so 10 spaces follow. A name of 20 or more
    // still gets one space, and the test keeps the unsigned subtraction from wrapping.
    lines += "                     " + column + std::string(column.size() < 20 ? 20 - column.size() : 1, ' ') +
             f.meaning + "\n";
  }
  return lines;
}

// Being noreturn, it lets callers go on after a failed check without an else, as sharedChoice does
// when it dereferences its optional.
[[noreturn]] void failUsage(const std::string& what) { throw UsageError(what); }

// Both bounds are inclusive. The bounds also make the callers' casts to narrower types lossless,
// since none of them passes a limit above INT_MAX.
long long parseInteger(const std::string& option, const std::string& text, long long least, long long most) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end test is what refuses '12x'.
  // Empty text and values too large for long long come back as an error, and a leading blank or
  // '+' is not accepted.
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    failUsage(option + " must be an integer from " + std::to_string(least) + " to " + std::to_string(most) +
              " (got '" + text + "')");
  }
  return value;
}

// Checks the syntax only: from_chars also reads 'inf' and 'nan', so callers must judge the value
// themselves. It ignores the locale, so the decimal point is '.' everywhere.
double parseNumber(const std::string& option, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) failUsage(option + " must be a number (got '" + text + "')");
  return value;
}

// The flags, as the shared messages name them (without the leading "--").
const std::vector<std::string>& flagNames() {
  // Each name here needs a branch in setOption. That chain has no final else, so a name without
  // one would be accepted and its value dropped.
  static const std::vector<std::string> names = {"params",      "x0",    "formulas", "nsteps", "dt",
                                                 "out",         "status", "threads", "integration",
                                                 "logic",       "shard", "block-size", "reltol", "abstol"};
  return names;
}

// A shared option's value from its text, refused with the shared message.
std::string sharedChoice(const std::string& name, const std::string& text) {
  const core::OptionRule& rule = core::sharedOption(name);
  // The matched name is what gets returned, not the typed text, so the lookups in setOption
  // receive a name that passed the rule.
  const std::optional<std::string> match = core::knownName(text, rule.choices);
  if (!match) failUsage(core::badChoiceText(name, rule.choices, text));
  return *match;
}

// Unlike parseInteger, the range comes from the shared rule, and the refusal does not quote the
// text.
int sharedWhole(const std::string& name, const std::string& text) {
  const core::OptionRule& rule = core::sharedOption(name);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // wholeValue takes a double, hence the cast. Text that did not parse completely becomes nullopt,
  // so bad syntax and a value out of range end in the same message.
  const std::optional<int> fitting = error == std::errc() && end == text.data() + text.size()
                                         ? core::wholeValue(rule, static_cast<double>(value))
                                         : std::nullopt;
  if (!fitting) failUsage(core::badWholeText(name, rule.least, rule.most));
  return *fitting;
}

// Zero has to be refused here because a tolerance of 0 in RunnerOptions means the model's own.
double sharedPositive(const std::string& name, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The isfinite test is needed because from_chars accepts 'inf' and 'nan' as numbers.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !(value > 0)) {
    failUsage(core::badPositiveText(name));
  }
  return value;
}

// "i/N" with 0 <= i < N.
void parseShard(const std::string& text, RunnerOptions& options) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) failUsage("--shard must be i/N, e.g. 0/10 (got '" + text + "')");
  // N is read first because it bounds i: for '3/10' the count is 10 and the index may be 0 to 9.
  // The split is at the first slash, so '1/2/3' leaves '2/3' for N, which parseInteger refuses.
  options.shardCount = static_cast<int>(parseInteger("--shard N", text.substr(slash + 1), 1, INT_MAX));
  options.shardIndex = static_cast<int>(parseInteger("--shard i", text.substr(0, slash), 0, options.shardCount - 1));
}

// Expects a flag that starts with '--' and a value that is not empty; parseOptions checks both
// before calling. A repeated flag overwrites the earlier value, so the last one counts.
void setOption(const std::string& flag, const std::string& value, RunnerOptions& options) {
  const std::optional<std::string> known = core::knownName(flag.substr(2), flagNames());
  if (!known) failUsage(core::unknownOptionText(flag.substr(2), flagNames()));
  const std::string& name = *known;
  if (name == "params") {
    options.paramsPath = value;
  } else if (name == "x0") {
    options.x0Path = value;
  } else if (name == "formulas") {
    options.formulasPath = value;
  } else if (name == "nsteps") {
    // Any number here; the request rule says which make sense.
    const double steps = parseNumber(flag, value);
    // The check runs on the double, before the cast, because converting a double outside the range
    // of int is undefined. Reading a double first also means that '1e3' arrives here as 1000.
    const std::string problem = core::stepCountProblem(steps);
    if (!problem.empty()) failUsage(problem);
    options.nsteps = static_cast<int>(steps);
  } else if (name == "dt") {
    // Only the syntax is checked at this point; the value itself is judged by requestProblem at
    // the end of parseOptions.
    options.dt = parseNumber(flag, value);
  } else if (name == "out") {
    options.outPath = value;
  } else if (name == "status") {
    options.statusPath = value;
  } else if (name == "threads") {
    options.threads = sharedWhole(name, value);
  } else if (name == "integration") {
    options.integration = core::integrationNamed(sharedChoice(name, value));
  } else if (name == "logic") {
    options.dialect = dialectNamed(sharedChoice(name, value));
  } else if (name == "reltol") {
    options.relativeTolerance = sharedPositive(name, value);
  } else if (name == "abstol") {
    options.absoluteTolerance = sharedPositive(name, value);
  } else if (name == "shard") {
    parseShard(value, options);
  } else if (name == "block-size") {
    // The limit of INT_MAX on this and on the shard count keeps their product, the stride in
    // shardSets, below 2^62.
    options.blockSize = static_cast<std::size_t>(parseInteger(flag, value, 1, INT_MAX));
  }
}

}  // namespace

RunnerOptions parseOptions(const std::vector<std::string>& args) {
  RunnerOptions options;
  // These record that the flag was given, which the stored values cannot show: '--dt 0' leaves the
  // same 0.0 as no --dt. With the flag seen, such a value goes on to requestProblem and is not
  // reported as missing.
  bool sawSteps = false;
  bool sawStep = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help returns at once and skips the checks for required options. Arguments before it have
    // already been parsed, so a bad one there is still refused, while those after it are not
    // looked at.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg.rfind("--", 0) != 0) failUsage("unexpected argument '" + arg + "' (options start with --; see --help)");
    std::string name = arg;
    std::string value;
    // Only the first '=' splits, so '--out=a=b.csv' names the file 'a=b.csv'.
    const std::size_t equals = arg.find('=');
    if (equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    } else {
      if (i + 1 >= args.size()) failUsage(name + " needs a value");
      // The next argument is taken whatever it looks like, so '--out -' works, and '--out --help'
      // names a file called --help. Advancing i keeps the value from being read as an option.
      value = args[++i];
    }
    // Refusing empty values lets an empty path below mean that the option was not given.
    if (value.empty()) failUsage(name + " needs a value");
    setOption(name, value, options);
    // Uses the same knownName match as setOption, so both agree on which spellings count as this
    // flag.
    sawSteps = sawSteps || core::knownName(name.substr(2), {"nsteps"});
    sawStep = sawStep || core::knownName(name.substr(2), {"dt"});
  }
  if (options.paramsPath.empty()) failUsage("--params FILE is required (see --help)");
  if (options.x0Path.empty()) failUsage("--x0 FILE is required (see --help)");
  if (options.formulasPath.empty()) failUsage("--formulas FILE is required (see --help)");
  if (!sawSteps) failUsage("--nsteps N is required (see --help)");
  if (!sawStep) failUsage("--dt DT is required (see --help)");
  // Only nsteps and dt are filled in; the other settings keep their defaults for this check.
  core::RunSettings request;
  request.nsteps = options.nsteps;
  request.dt = options.dt;
  if (const std::optional<core::RequestProblem> problem = core::requestProblem(request)) failUsage(problem->message);
  // Compares the texts as typed, so 'a.csv' and './a.csv' pass here. Since outPath starts as '-',
  // '--status -' without --out is refused too.
  if (!options.statusPath.empty() && options.statusPath == options.outPath) {
    failUsage("--status and --out must name different files");
  }
  return options;
}

// The defaults, limits and exit statuses in this text are written by hand, so a change to
// RunnerOptions or ExitStatus has to be repeated here. 130 and 143 are 128 plus the signal numbers
// 2 and 15.
std::string helpText(const std::string& program, const std::string& model, const std::string& description,
                     int stateCount, int paramCount) {
  const std::string states = std::to_string(stateCount);
  const std::string params = std::to_string(paramCount);
  // Neighbouring literals join at compile time; an inserted string needs a + on both sides.
  return "Usage: " + program +
         " --params FILE --x0 FILE --formulas FILE --nsteps N --dt DT [options]\n"
         "\n"
         "Checks bounded temporal formulas on " + model + " (" + description + ": " + states + " states, " + params +
         " parameters),\n"
         "one trajectory per parameter set, with the verdicts trajverdict(params, x0, nsteps, formulas, dt)\n"
         "gives for each set.\n"
         "\n"
         "Inputs:\n"
         "  --params FILE      parameter sets, one per row, exactly " + params +
         " values each\n"
         "  --x0 FILE          initial states, exactly " + states +
         " values per row: one row shared by every set,\n"
         "                     or one row per parameter set (row k goes with set k); required\n"
         "  --formulas FILE    one formula per line; blank lines and lines whose first non-blank\n"
         "                     character is '#' are skipped\n"
         "  --nsteps N         step bound, an integer >= 1 (at most N + 1 steps are simulated)\n"
         "  --dt DT            step length, a number > 0\n"
         "\n"
         "Table formats (--params, --x0), chosen by the file name:\n"
         "  *.f64, *.bin       raw little-endian IEEE doubles, row after row, no header; the number\n"
         "                     of rows is the file size / (8 x values per row). Nothing in such a\n"
         "                     file says its byte order: a table written big-endian reads as other\n"
         "                     numbers. Use .npy where the writer's byte order may differ\n"
         "  *.npy              NumPy array files (numpy.save) of 64-bit floats, either byte order\n"
         "                     (the header says which), shape (sets, values per row) in C order,\n"
         "                     or (values per row,) for one row; a header that does not fit the\n"
         "                     model or the data's length is refused\n"
         "  anything else      text: one row per line, values separated by commas and/or blanks;\n"
         "                     blank lines and lines starting with '#' or '%' are skipped. Numbers\n"
         "                     are read with '.' as the decimal point whatever the locale; a ','\n"
         "                     always separates two values, so '0,5' is the two values 0 and 5\n"
         "                     (write 0.5). A row whose count of values is wrong is refused\n"
         "  Limits: a text line holds at most 1 MiB (64 bytes per value for wider rows), a table\n"
         "  at most 2^28 values, a formula file at most 64 MiB and a formula line 1 MiB; larger\n"
         "  inputs are refused, naming the limit. Ctrl-C stops reading, also from a FIFO.\n"
         "\n"
         "Outputs:\n"
         "  --out FILE         verdicts (default '-', standard output): a header 'set,f1,...,fn',\n"
         "                     then one row per set: its 1-based index in the input, then one\n"
         "                     verdict per formula in file order, 1 true, 0 false, -1 undecided\n"
         "  --status FILE      per-set status: a header, then one row per set with its index\n"
         "                     (set) and these columns (flags are 0/1, texts quoted; a field\n"
         "                     about failures or refusals is empty when there is none):\n" +
         statusColumnsHelp() +
         "  Files are written whole at the end (through a temporary file renamed into place), so\n"
         "  an interrupted or failed run leaves no output file. A symbolic link is followed to the\n"
         "  file it names; a device, a FIFO or a standard stream (/dev/stdout) is written into,\n"
         "  never replaced. --out and --status must be two files (compared as files, not names),\n"
         "  unless both are such a device or stream.\n"
         "\n"
         "Running:\n"
         "  --threads N        worker threads (default 0: one per core this process may run on,\n"
         "                     as taskset, cgroups or the MPI launcher's binding allow)\n"
         "  --integration M    fresh (default: a fresh solver per step, as trajverdict) or\n"
         "                     continuous (one solver through all steps of a set: faster, with\n"
         "                     states that differ in the last digits the tolerances leave free)\n"
         "                     or fast (continuous with the model's exact Jacobian and, for large\n"
         "                     sparse models, a sparse solver: faster still, same tolerances)\n"
         "  --logic D          specified (default: the formula dialect of trajverdict) or sound\n"
         "                     (strict reading, step windows, verdicts no continuation can change;\n"
         "                     see help trajverdict)\n"
         "  --reltol R         the solver's relative tolerance (a positive number; default: the\n"
         "                     model's own, 1e-6 for the compiled-in models)\n"
         "  --abstol A         the solver's absolute tolerance (default: the model's own, 1e-10\n"
         "                     for the compiled-in models)\n"
         "  --shard i/N        job arrays: process only shard i (0-based) of N; the sets are cut\n"
         "                     into blocks of --block-size and shard i takes blocks i, i+N, i+2N, ...\n"
         "  --block-size B     sets per block for --shard (default 256)\n"
         "  Under mpirun or srun (--mpi=pmix or pmi2) rank 0 reads the inputs and sends every\n"
         "  rank one contiguous part of the (shard's) sets, and rank 0 writes the same files a\n"
         "  single process would. Ranks started with other arguments or another model stop\n"
         "  before any work, naming the difference; SIGINT or SIGTERM to any one rank stops\n"
         "  every rank within about a second. A progress bar (rank 0's part) goes to standard\n"
         "  error when it is a terminal; nothing does otherwise.\n"
         "  --help             this text\n"
         "\n"
         "Reassembling shards: every shard's rows carry the set index in column 1, so\n"
         "  (head -n 1 shard0.csv; tail -q -n +2 shard*.csv | sort -t, -k1,1n) > all.csv\n"
         "\n"
         "Exit status:\n"
         "  0    every set was run and the outputs were written\n"
         "  1    the run failed (solver set-up error, out of memory, MPI failure)\n"
         "  2    bad command line\n"
         "  3    an input file cannot be read or is malformed (the message names file:line:column)\n"
         "  4    an output file cannot be written\n"
         "  130  interrupted by SIGINT (Ctrl-C), 143 by SIGTERM; nothing is written\n"
         "  (under mpirun or srun the launcher reports its own non-zero status)\n"
         "Sets whose solver steps failed or that were refused still count as run; a warning on\n"
         "standard error gives their number, and --status says which they are (the solver\n"
         "library's own report of each failure is not printed).\n";
}

}  // namespace runner
