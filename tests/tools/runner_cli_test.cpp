// trajverdict-run as a user runs it: its verdicts against the trajverdict
// plug-in's, its outputs across formats, thread counts and shards, its
// refusals and its interrupts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data_file.h"
#include "host/standin/standin_host.h"
#include "models/chosen_model.h"

namespace {

// CTest runs the tests of this program in parallel processes: each gets its own folder.
const std::string& folder() {
  static const std::string made = [] {
    std::string pattern = ::testing::TempDir() + "runner_cli_" + MODEL_NAME_TEXT + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
  }();
  return made;
}

std::string path(const std::string& name) { return folder() + name; }

void writeFile(const std::string& name, const std::string& contents) {
  std::ofstream out(path(name), std::ios::binary);
  out << contents;
}

std::string readFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool exists(const std::string& file) { return std::ifstream(file).good(); }

struct Finished {
  int status = -1;  // exit status, or 128 + signal when a signal ended it
  std::string out;
  std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts `executable` (the runner by default) with args and extra environment
// variables, its output going to files; inChild runs in the child just before
// the program starts.
pid_t start(const std::vector<std::string>& args, const std::string& executable = RUNNER_PATH,
            const Environment& environment = {}, const std::function<void()>& inChild = {}) {
  const std::string out = path("stdout.txt");
  const std::string err = path("stderr.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    std::string program = executable;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(120);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    if (inChild) inChild();
    execv(program.c_str(), argv.data());
    _exit(121);
  }
  return pid;
}

Finished finish(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  Finished f;
  f.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  f.out = readFile(path("stdout.txt"));
  f.err = readFile(path("stderr.txt"));
  return f;
}

Finished run(const std::vector<std::string>& args, const std::string& executable = RUNNER_PATH,
             const Environment& environment = {}, const std::function<void()>& inChild = {}) {
  return finish(start(args, executable, environment, inChild));
}

// A file of /proc, or nothing when its process has gone meanwhile (any
// process of the machine may end while the folder is read).
std::string readProcessFile(const std::string& file) {
  try {
    return readFile(file);
  } catch (const std::exception&) {
    return "";
  }
}

// Waits (up to 60 s, for a loaded machine) until process `pid` catches
// `signal`, so that a signal sent next is the run's to handle, not the
// default action before start-up has reached the handler.
bool waitUntilCatching(pid_t pid, int signal) {
  const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
  for (int tries = 0; tries < 3000; ++tries) {
    const std::string status = readProcessFile(statusFile);
    const std::size_t at = status.find("SigCgt:");
    if (at != std::string::npos) {
      const unsigned long long caught = std::strtoull(status.c_str() + at + 7, nullptr, 16);
      if (caught & (1ull << (signal - 1))) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Waits (up to 60 s) until process `pid` sleeps in opening a FIFO. Where the
// kernel does not say where a process sleeps, a pause after the handler is
// installed stands in (the open follows within microseconds of work).
void waitUntilOpeningFifo(pid_t pid) {
  const std::string wchanFile = "/proc/" + std::to_string(pid) + "/wchan";
  for (int tries = 0; tries < 3000; ++tries) {
    const std::string where = readProcessFile(wchanFile);
    if (where == "wait_for_partner") return;
    if (where.empty() || where == "0") {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string csvRow(const double* values, int count) {
  std::string row;
  char text[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "%s%.17g", i == 0 ? "" : ",", values[i]);
    row += text;
  }
  return row + "\n";
}

std::string rawRows(const std::vector<std::vector<double>>& rows, bool bigEndian = false) {
  std::string bytes;
  for (const std::vector<double>& row : rows) {
    for (double v : row) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &v, sizeof v);
      for (int b = 0; b < 8; ++b) bytes += static_cast<char>((bits >> (8 * (bigEndian ? 7 - b : b))) & 0xff);
    }
  }
  return bytes;
}

// A NumPy array file (format 1.0) of the rows, in either byte order.
std::string npyRows(const std::vector<std::vector<double>>& rows, bool bigEndian) {
  std::string header = std::string("{'descr': '") + (bigEndian ? ">" : "<") + "f8', 'fortran_order': False, 'shape': (" +
                       std::to_string(rows.size()) + ", " + std::to_string(rows[0].size()) + "), }";
  while ((10 + header.size() + 1) % 64 != 0) header += ' ';
  header += '\n';
  std::string file = "\x93NUMPY";
  file += '\x01';
  file += '\x00';
  file += static_cast<char>(header.size() & 0xff);
  file += static_cast<char>(header.size() >> 8);
  return file + header + rawRows(rows, bigEndian);
}

std::string csvRows(const std::vector<std::vector<double>>& rows) {
  std::string text = "# written by the test\n";
  for (const std::vector<double>& row : rows) text += csvRow(row.data(), static_cast<int>(row.size()));
  return text;
}

// The model's default data, varied per set so that the verdicts differ.
struct Sets {
  std::vector<std::vector<double>> params;
  std::vector<std::vector<double>> x0s;
};

Sets variedSets(int count) {
  const std::vector<double> p0 = support::loadDataFile(std::string(MODEL_DATA) + "_params.txt");
  const std::vector<double> x0 = support::loadDataFile(std::string(MODEL_DATA) + "_x0.txt");
  Sets sets;
  for (int k = 0; k < count; ++k) {
    std::vector<double> p = p0;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] *= 0.4 + 0.15 * static_cast<double>((k * 7 + i * 3) % 11);
    std::vector<double> x = x0;
    for (double& v : x) v *= 1.0 + 0.2 * (k % 3);
    sets.params.push_back(p);
    sets.x0s.push_back(x);
  }
  return sets;
}

std::string bounds(int index, double lower, double upper) {
  char text[96];
  std::snprintf(text, sizeof text, "[%d,%.17g,%.17g]", index, lower, upper);
  return text;
}

// Formulas over the first states, with thresholds taken from the first
// set's initial state; they end true, false and (with the step bound) in
// between depending on the set.
std::vector<std::string> mixedFormulas(const std::vector<double>& x0) {
  const int second = chosenModel().stateCount >= 2 ? 2 : 1;
  return {"F{6}" + bounds(1, x0[0] * 1.1, -1),
          "G{6}" + bounds(1, 0, x0[0] * 1.05),
          "(" + bounds(second, 0, x0[1 % chosenModel().stateCount] * 1.5 + 0.1) + ")U(" + bounds(1, x0[0] * 0.8 + 0.05, -1) + ")",
          "G" + bounds(1, -1e300, -1),
          "F" + bounds(second, 1e300, -1),
          "X" + bounds(1, 0, x0[0])};
}

std::string lines(const std::vector<std::string>& texts) {
  std::string text = "# formulas\n\n";
  for (const std::string& t : texts) text += t + "\n";
  return text;
}

const int nsteps = 10;

std::vector<std::string> baseArgs(const std::string& params, const std::string& x0s) {
  return {"--params", path(params), "--x0", path(x0s), "--formulas", path("formulas.txt"),
          "--nsteps", std::to_string(nsteps), "--dt", "1"};
}

std::vector<std::string> plus(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

class RunnerCli : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sets = variedSets(14);
    formulas = mixedFormulas(sets.x0s[0]);
    writeFile("formulas.txt", lines(formulas));
    writeFile("params.csv", csvRows(sets.params));
    writeFile("params.f64", rawRows(sets.params));
    writeFile("x0s.csv", csvRows(sets.x0s));
    writeFile("x0.csv", csvRows({sets.x0s[0]}));
    writeFile("x0_repeated.f64", rawRows(std::vector<std::vector<double>>(sets.params.size(), sets.x0s[0])));
    writeFile("params_big.npy", npyRows(sets.params, true));
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder()); }
  static Sets sets;
  static std::vector<std::string> formulas;
};

Sets RunnerCli::sets;
std::vector<std::string> RunnerCli::formulas;

std::vector<std::vector<int>> parseVerdicts(const std::string& csv, std::size_t formulaCount) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<int>> rows;
  while (std::getline(in, line)) {
    std::vector<int> row;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::stoi(field));
    EXPECT_EQ(row.size(), formulaCount + 1) << line;
    rows.push_back(row);
  }
  return rows;
}

TEST_F(RunnerCli, VerdictsEqualThoseOfTheTrajverdictPlugin) {
  const Finished f = run(plus(baseArgs("params.csv", "x0s.csv"), {"--threads", "3"}));
  ASSERT_EQ(f.status, 0) << f.err;
  const std::vector<std::vector<int>> rows = parseVerdicts(f.out, formulas.size());
  ASSERT_EQ(rows.size(), sets.params.size());

  const standin::Plugin plugin(TRAJVERDICT_PATH);
  std::set<std::vector<int>> distinct;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE("set " + std::to_string(k + 1));
    standin::Host host;
    const standin::Array params = standin::row(sets.params[k]);
    const standin::Array x0 = standin::row(sets.x0s[k]);
    const standin::Array steps = standin::scalar(nsteps);
    const standin::Array texts = standin::strings(formulas);
    const standin::Array dt = standin::scalar(1.0);
    const standin::CallResult r = host.call(plugin, 1, {params.get(), x0.get(), steps.get(), texts.get(), dt.get()});
    ASSERT_FALSE(r.failed) << r.errorMessage;
    std::vector<int> expected = {static_cast<int>(k + 1)};
    for (double v : standin::values(r.out())) expected.push_back(static_cast<int>(v));
    EXPECT_EQ(rows[k], expected);
    distinct.insert(std::vector<int>(rows[k].begin() + 1, rows[k].end()));
  }
  // Sets that all agree would not show a mix-up of sets.
  EXPECT_GE(distinct.size(), 2u);
}

TEST_F(RunnerCli, FormatsThreadCountsAndSharedStatesGiveTheSameBytes) {
  const Finished reference = run(plus(baseArgs("params.csv", "x0.csv"), {"--threads", "1", "--status", path("s1.csv")}));
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string status = readFile(path("s1.csv"));
  EXPECT_EQ(std::count(status.begin(), status.end(), '\n'), static_cast<long>(sets.params.size() + 1));
  const std::vector<std::vector<std::string>> variants = {
      plus(baseArgs("params.f64", "x0.csv"), {"--threads", "1"}),
      plus(baseArgs("params.csv", "x0_repeated.f64"), {"--threads", "4"}),
      plus(baseArgs("params.f64", "x0_repeated.f64"), {"--threads", "0"}),
      plus(baseArgs("params_big.npy", "x0.csv"), {"--threads", "2"}),
  };
  for (const std::vector<std::string>& args : variants) {
    SCOPED_TRACE(args[1] + " " + args[3] + " threads " + args.back());
    const Finished f = run(plus(args, {"--out", path("v.csv"), "--status", path("s.csv")}));
    ASSERT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, "");  // no progress bar when standard error is not a terminal
    EXPECT_EQ(readFile(path("v.csv")), reference.out);
    EXPECT_EQ(readFile(path("s.csv")), status);
  }
}

// The one runner with --model NAME is the per-model runner: the same bytes,
// and the state names of the model in a formula file.
TEST_F(RunnerCli, TheOneRunnerTakesTheModelByName) {
  const Finished reference = run(baseArgs("params.csv", "x0.csv"));
  ASSERT_EQ(reference.status, 0) << reference.err;
  const Finished named = run(plus(baseArgs("params.csv", "x0.csv"), {"--model", MODEL_NAME_TEXT}), GENERIC_RUNNER_PATH);
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out, reference.out);

  const std::string last = chosenModel().stateNames.back();
  const std::string lastIndex = std::to_string(chosenModel().stateCount);
  writeFile("named.txt", "F{3}[" + last + ",0.1,-1]\nG{4}[" + last + ",0,1]\n");
  writeFile("indexed.txt", "F{3}[" + lastIndex + ",0.1,-1]\nG{4}[" + lastIndex + ",0,1]\n");
  for (const char* logic : {"specified", "sound"}) {
    SCOPED_TRACE(logic);
    const std::vector<std::string> common = {"--params", path("params.csv"), "--x0", path("x0.csv"), "--nsteps", "5",
                                             "--dt", "1", "--logic", logic, "--model", MODEL_NAME_TEXT};
    const Finished byName = run(plus(common, {"--formulas", path("named.txt")}), GENERIC_RUNNER_PATH);
    const Finished byIndex = run(plus(common, {"--formulas", path("indexed.txt")}), GENERIC_RUNNER_PATH);
    ASSERT_EQ(byName.status, 0) << byName.err;
    ASSERT_EQ(byIndex.status, 0) << byIndex.err;
    EXPECT_EQ(byName.out, byIndex.out);
  }

  const Finished unknown = run(plus(baseArgs("params.csv", "x0.csv"), {"--model", "no_such_model"}), GENERIC_RUNNER_PATH);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("trajverdict-run: --model 'no_such_model' is not a built model; the built models:\n", 0), 0u)
      << unknown.err;
  EXPECT_NE(unknown.err.find(std::string("  ") + MODEL_NAME_TEXT + " "), std::string::npos) << unknown.err;
}

std::vector<std::string> dataRows(const std::string& csv) {
  std::vector<std::string> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}
// The stl dialect: the verdicts of the plug-in, and in the status table each
// formula's degree of satisfaction.
TEST_F(RunnerCli, TheStlDialectWritesRobustnessColumns) {
  writeFile("stl.txt", "eventually[0,2](x[1] > 0)\nalways[0,3](x[1] >= -1)\n");
  const std::vector<std::string> args = {"--params", path("params.csv"), "--x0", path("x0.csv"), "--formulas",
                                         path("stl.txt"), "--nsteps", "5", "--dt", "1", "--logic", "stl",
                                         "--status", path("stl_status.csv")};
  const Finished f = run(args);
  ASSERT_EQ(f.status, 0) << f.err;
  const std::string status = readFile(path("stl_status.csv"));
  const std::string header = status.substr(0, status.find('\n'));
  EXPECT_NE(header.find(",d1,d2,nan1,nan2,r1,r2,refused,"), std::string::npos) << header;
  const std::vector<std::string> rows = dataRows(status);
  ASSERT_EQ(rows.size(), sets.params.size());
  EXPECT_EQ(rows[0].find("NaN"), std::string::npos) << rows[0];
}


TEST_F(RunnerCli, ShardsReassembleIntoTheWholeRun) {
  const Finished whole = run(baseArgs("params.csv", "x0s.csv"));
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::vector<std::string> joined;
  for (int i = 0; i < 3; ++i) {
    const Finished shard = run(plus(baseArgs("params.csv", "x0s.csv"),
                                    {"--shard", std::to_string(i) + "/3", "--block-size", "2"}));
    ASSERT_EQ(shard.status, 0) << shard.err;
    EXPECT_EQ(shard.out.substr(0, shard.out.find('\n')), whole.out.substr(0, whole.out.find('\n')));
    for (const std::string& row : dataRows(shard.out)) {
      const int set = std::stoi(row);
      EXPECT_EQ((set - 1) / 2 % 3, i) << row;
      joined.push_back(row);
    }
  }
  std::sort(joined.begin(), joined.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  EXPECT_EQ(joined, dataRows(whole.out));
}

TEST_F(RunnerCli, BadInputsExitWithTheirStatusAndPlace) {
  writeFile("short.csv", csvRow(sets.params[0].data(), chosenModel().paramCount) + csvRow(sets.params[1].data(), chosenModel().paramCount - 1));
  std::string firstValues = csvRow(sets.params[0].data(), chosenModel().paramCount - 1);
  firstValues.pop_back();  // the line break
  writeFile("word.csv", "# sets\n" + firstValues + (chosenModel().paramCount > 1 ? ",x\n" : "x\n"));
  writeFile("x0_two.csv", csvRows({sets.x0s[0], sets.x0s[1]}));
  writeFile("refused.txt", "# ok\nG[1,0,1]\nF{0}[1,0,1]\n");
  writeFile("beyond.txt", "G[" + std::to_string(chosenModel().stateCount + 1) + ",0,1]\n");
  const std::string p = path("params.csv");
  const std::string x = path("x0.csv");
  const std::string fs = path("formulas.txt");
  const std::vector<std::string> steps = {"--nsteps", "3", "--dt", "1"};
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string width = std::to_string(chosenModel().paramCount);
  const Case cases[] = {
      {{"--params", path("short.csv"), "--x0", x, "--formulas", fs},
       3,
       path("short.csv") + ":2:"},
      {{"--params", path("short.csv"), "--x0", x, "--formulas", fs},
       3,
       "row has " + std::to_string(chosenModel().paramCount - 1) + " values, expected " + width},
      {{"--params", path("word.csv"), "--x0", x, "--formulas", fs}, 3, path("word.csv") + ":2:"},
      {{"--params", path("word.csv"), "--x0", x, "--formulas", fs},
       3,
       "value " + width + " is not a number: '"},
      {{"--params", p, "--x0", path("x0_two.csv"), "--formulas", fs},
       3,
       path("x0_two.csv") + ": holds 2 initial states; expected 1 (shared by every set) or 14"},
      {{"--params", p, "--x0", x, "--formulas", path("refused.txt")}, 3, path("refused.txt") + ":3: formula is refused"},
      {{"--params", p, "--x0", x, "--formulas", path("beyond.txt")}, 3, path("beyond.txt") + ":1: formula reads state"},
      {{"--params", path("missing.csv"), "--x0", x, "--formulas", fs}, 3, path("missing.csv") + ": cannot open"},
      {{"--params", p, "--x0", x, "--formulas", fs, "--threads", "many"}, 2, "option 'threads' must be a whole number"},
      {{"--params", p, "--formulas", fs}, 2, "--x0 FILE is required"},
      {{"--params", p, "--x0", x, "--formulas", fs, "--out", "/nonexistent/v.csv"}, 4, "/nonexistent/v.csv: cannot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Finished f = run(plus(c.args, steps));
    EXPECT_EQ(f.status, c.status);
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << "one line: " << f.err;
    EXPECT_EQ(f.out, "");
  }
}

// The kind of file at a path, not following a last link: 'c' device, 'l'
// link, 'f' regular file, 'p' FIFO, '-' nothing.
char kindOf(const std::string& file) {
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0) return '-';
  if (S_ISCHR(info.st_mode)) return 'c';
  if (S_ISLNK(info.st_mode)) return 'l';
  if (S_ISREG(info.st_mode)) return 'f';
  if (S_ISFIFO(info.st_mode)) return 'p';
  return '?';
}

std::vector<std::string> partialFiles() {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".partial.") != std::string::npos) found.push_back(name);
  }
  return found;
}

// Outputs that are devices (copies of the null and full devices, made in the
// test's folder), links to files, links to nothing, a standard stream, two
// spellings of one file, a folder, and a file-size limit.
TEST_F(RunnerCli, OutputsWriteThroughDevicesAndLinksAndNeverReplaceThem) {
  const bool devices = mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                       mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  if (!devices) std::fprintf(stderr, "note: mknod is not allowed here; the device cases are left out\n");
  writeFile("target.csv", "old\n");
  std::filesystem::create_symlink("target.csv", path("link.csv"));
  std::filesystem::create_symlink("made.csv", path("dangling.csv"));
  std::filesystem::create_symlink("null", path("null_link"));
  std::filesystem::create_directory(path("folder"));
  const std::string header = "set,f1,";
  const std::string statusHead = "set,steps_simulated,";
  const auto noLimit = std::function<void()>();
  const auto fileLimit = [] {
    const rlimit small{200, 200};
    setrlimit(RLIMIT_FSIZE, &small);
  };
  struct Case {
    bool needsDevices;
    std::vector<std::string> outputs;
    std::function<void()> inChild;
    int status;
    std::string message;                              // in standard error, or empty: none
    std::vector<std::pair<std::string, char>> kinds;  // what each path is after the run
    std::vector<std::pair<std::string, std::string>> starts;  // file, what it starts with
  };
  const Case cases[] = {
      {true, {"--out", path("null")}, noLimit, 0, "", {{"null", 'c'}}, {}},
      {true, {"--out", path("full")}, noLimit, 4, path("full") + ": cannot write: No space left on device",
       {{"full", 'c'}}, {}},
      {true, {"--out", path("null_link"), "--status", path("null")}, noLimit, 0, "",
       {{"null", 'c'}, {"null_link", 'l'}}, {}},
      {false, {"--out", path("link.csv")}, noLimit, 0, "", {{"link.csv", 'l'}, {"target.csv", 'f'}},
       {{"target.csv", header}}},
      {false, {"--out", path("dangling.csv")}, noLimit, 0, "", {{"dangling.csv", 'l'}, {"made.csv", 'f'}},
       {{"made.csv", header}}},
      {false, {"--out", path("v.csv"), "--status", "/dev/stdout"}, noLimit, 0, "", {{"v.csv", 'f'}},
       {{"stdout.txt", statusHead}, {"v.csv", header}}},
      {false, {"--out", path("same.csv"), "--status", folder() + "./same.csv"}, noLimit, 2, "are the same file",
       {{"same.csv", '-'}}, {}},
      {false, {"--out", path("link.csv"), "--status", path("target.csv")}, noLimit, 2, "are the same file",
       {{"link.csv", 'l'}}, {}},
      {false, {"--out", path("folder")}, noLimit, 4, path("folder") + ": cannot write there: it is a folder", {}, {}},
      {false, {"--out", path("limited.csv")}, fileLimit, 4, path("limited.csv") + ": cannot write: File too large",
       {{"limited.csv", '-'}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputs[1]);
    if (c.needsDevices && !devices) continue;
    std::remove(path("made.csv").c_str());
    const Finished f = run(plus(baseArgs("params.csv", "x0.csv"), c.outputs), RUNNER_PATH, {}, c.inChild);
    EXPECT_EQ(f.status, c.status) << f.err;
    if (c.message.empty()) {
      EXPECT_EQ(f.err, "");
    } else {
      EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    }
    for (const auto& [name, kind] : c.kinds) EXPECT_EQ(kindOf(path(name)), kind) << name;
    for (const auto& [name, text] : c.starts) EXPECT_EQ(readFile(path(name)).rfind(text, 0), 0u) << name;
    EXPECT_EQ(partialFiles(), std::vector<std::string>());
  }
}

// Inputs that never end: the zero device as a text table is refused at
// once; a FIFO nobody writes to waits until an interrupt ends the run.
TEST_F(RunnerCli, EndlessInputsEndWithAMessageOrAnInterrupt) {
  const Finished zero = run({"--params", "/dev/zero", "--x0", path("x0.csv"), "--formulas", path("formulas.txt"),
                             "--nsteps", "3", "--dt", "1"});
  EXPECT_EQ(zero.status, 3) << zero.err;
  EXPECT_NE(zero.err.find("/dev/zero:1:1: binary data in a text table"), std::string::npos) << zero.err;
  const Finished zeroFormulas = run({"--params", path("params.csv"), "--x0", path("x0.csv"), "--formulas",
                                     "/dev/zero", "--nsteps", "3", "--dt", "1"});
  EXPECT_EQ(zeroFormulas.status, 3) << zeroFormulas.err;
  EXPECT_NE(zeroFormulas.err.find("/dev/zero: is larger than 67108864 bytes"), std::string::npos) << zeroFormulas.err;

  const std::string fifo = path("silent.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const char* option : {"--params", "--formulas"}) {
    SCOPED_TRACE(option);
    std::vector<std::string> args = {"--params", path("params.csv"), "--x0", path("x0.csv"), "--formulas",
                                     path("formulas.txt"), "--nsteps", "3", "--dt", "1"};
    *(std::find(args.begin(), args.end(), option) + 1) = fifo;
    const pid_t pid = start(args);
    ASSERT_TRUE(waitUntilCatching(pid, SIGINT));
    waitUntilOpeningFifo(pid);
    kill(pid, SIGINT);
    const Finished f = finish(pid);
    EXPECT_EQ(f.status, 130) << f.err;
    EXPECT_NE(f.err.find("interrupted; nothing written"), std::string::npos) << f.err;
  }
}

// A step far beyond the model's time scales exhausts the solver's work limit:
// the run goes on, the set is counted in a warning and listed in the status.
TEST_F(RunnerCli, FailedSolvesAreWarnedAboutAndListed) {
  writeFile("one_set.csv", csvRow(sets.params[0].data(), chosenModel().paramCount));
  const Finished f = run({"--params", path("one_set.csv"), "--x0", path("x0.csv"), "--formulas",
                          path("formulas.txt"), "--nsteps", "1", "--dt", "1e300", "--status", path("failed.csv")});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.err.rfind("trajverdict-run-", 0), 0u) << f.err;
  EXPECT_NE(f.err.find("warning: 1 of 1 sets had failed solver steps (see " + path("failed.csv") + ")"),
            std::string::npos)
      << f.err;
  EXPECT_EQ(f.err.find('\n'), f.err.size() - 1) << "the warning alone, no report of the library's: " << f.err;
  const std::vector<std::string> rows = dataRows(readFile(path("failed.csv")));
  ASSERT_EQ(rows.size(), 1u);
  // set 1, every simulated step failed (how many the formulas need depends on
  // the model), the first of them simulated step 1 at time 0
  std::vector<std::string> cells;
  std::stringstream row(rows[0]);
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  ASSERT_GE(cells.size(), 6u) << rows[0];
  EXPECT_EQ(cells[0], "1") << rows[0];
  EXPECT_NE(cells[1], "0") << rows[0];
  EXPECT_EQ(cells[3], cells[1]) << rows[0];
  EXPECT_EQ(cells[4], "1") << rows[0];
  EXPECT_EQ(cells[5], "0") << rows[0];
  EXPECT_NE(rows[0].find(",\"WORK_LIMIT"), std::string::npos) << rows[0];
}

TEST_F(RunnerCli, HelpDocumentsTheModelAndExitStatuses) {
  const Finished f = run({"--help"});
  EXPECT_EQ(f.status, 0);
  EXPECT_NE(f.out.find(MODEL_NAME_TEXT), std::string::npos);
  EXPECT_NE(f.out.find("exactly " + std::to_string(chosenModel().paramCount) + " values"), std::string::npos);
  EXPECT_NE(f.out.find("Exit status"), std::string::npos);
  // How decimals, limits and byte order are read is said where the formats are.
  for (const char* text : {"'.' as the decimal point whatever the locale", "'0,5' is the two values 0 and 5",
                           "at most 2^28 values", "a formula file at most 64 MiB", "Nothing in such a\n",
                           "NumPy array files (numpy.save) of 64-bit floats, either byte order"}) {
    EXPECT_NE(f.out.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(f.err, "");
}

#ifdef MPIEXEC_PATH
// Three ranks, each on two threads, write what one process writes.
TEST_F(RunnerCli, MpiRanksWriteTheSingleProcessBytes) {
  const auto args = [](const std::string& status) {
    return plus(baseArgs("params.csv", "x0s.csv"), {"--threads", "2", "--status", path(status)});
  };
  const Finished single = run(args("status_single.csv"));
  ASSERT_EQ(single.status, 0) << single.err;
  std::vector<std::string> launch = {"--oversubscribe", "-n", "3"};
  if (geteuid() == 0) launch.insert(launch.begin(), "--allow-run-as-root");
  launch.push_back(RUNNER_PATH);
  // OpenMPI keeps start-up allocations until exit; in sanitized builds the
  // leak check stays on for the single-process runs, which cover our code.
  const Finished mpi = run(plus(launch, plus(args("status_mpi.csv"), {"--out", path("verdicts_mpi.csv")})),
                           MPIEXEC_PATH, {{"ASAN_OPTIONS", "detect_leaks=0"}});
  ASSERT_EQ(mpi.status, 0) << mpi.err;
  EXPECT_EQ(readFile(path("verdicts_mpi.csv")), single.out);
  EXPECT_EQ(readFile(path("status_mpi.csv")), readFile(path("status_single.csv")));
}

std::vector<std::string> mpiLaunch() {
  std::vector<std::string> launch = {"--oversubscribe"};
  if (geteuid() == 0) launch.insert(launch.begin(), "--allow-run-as-root");
  return launch;
}

const Environment mpiEnvironment = {{"ASAN_OPTIONS", "detect_leaks=0"}};

// Ranks share out work that does not divide evenly: 23 sets, one of them
// slow (its formula stays open to the step bound while the others' are
// decided at once), over ranks whose thread counts differ from the single
// process's, also for a shard. The files and the warnings are the threads'.
TEST_F(RunnerCli, MpiRanksSharingUnevenWorkWriteTheThreadsBytes) {
  const Sets uneven = variedSets(23);
  std::vector<std::vector<double>> states = uneven.x0s;
  for (std::size_t k = 0; k < states.size(); ++k) states[k][0] = k == 5 ? 0.0 : 1e30;
  writeFile("uneven_params.f64", rawRows(uneven.params));
  writeFile("uneven_x0s.csv", csvRows(states));
  writeFile("uneven.txt", "F" + bounds(1, 1e29, -1) + "\n" + "G{3}" + bounds(1, -1, 1e31) + "\n");
  const std::vector<std::string> common = {"--params", path("uneven_params.f64"), "--x0", path("uneven_x0s.csv"),
                                           "--formulas", path("uneven.txt"), "--nsteps", "2000", "--dt", "1"};
  const std::vector<std::vector<std::string>> splits = {{}, {"--shard", "1/2", "--block-size", "3"}};
  const std::vector<std::vector<std::string>> launches = {{"-n", "4"}, {"-n", "3"}};
  const std::vector<std::string> rankThreads = {"1", "2"};
  for (const std::vector<std::string>& split : splits) {
    SCOPED_TRACE(split.empty() ? "every set" : "a shard");
    const Finished single = run(plus(plus(common, split), {"--threads", "3", "--status", path("uneven_s.csv")}));
    ASSERT_EQ(single.status, 0) << single.err;
    const std::string status = readFile(path("uneven_s.csv"));
    EXPECT_NE(status.find("\n6,2000,"), std::string::npos) << status;  // the slow set ran to the bound
    for (std::size_t l = 0; l < launches.size(); ++l) {
      SCOPED_TRACE(launches[l][1] + " ranks of " + rankThreads[l] + " threads");
      std::remove(path("uneven_v_mpi.csv").c_str());
      std::remove(path("uneven_s.csv").c_str());
      const std::vector<std::string> launch = plus(plus(mpiLaunch(), launches[l]), {RUNNER_PATH});
      const Finished mpi = run(plus(plus(launch, plus(common, split)),
                                    {"--threads", rankThreads[l], "--out", path("uneven_v_mpi.csv"), "--status",
                                     path("uneven_s.csv")}),
                               MPIEXEC_PATH, mpiEnvironment);
      ASSERT_EQ(mpi.status, 0) << mpi.err;
      EXPECT_EQ(readFile(path("uneven_v_mpi.csv")), single.out);
      EXPECT_EQ(readFile(path("uneven_s.csv")), status);
      EXPECT_NE(single.err, "");  // the sets whose steps failed
      EXPECT_NE(mpi.err.find(single.err), std::string::npos) << mpi.err;
    }
  }
}

// Ranks whose inputs would differ: each rank's working folder holds another
// params.csv, so only rank 0's may count; ranks started with other arguments
// stop before any work, naming the argument.
TEST_F(RunnerCli, MpiRanksRunRankZerosInputsOrStop) {
  std::filesystem::create_directories(path("rank0"));
  std::filesystem::create_directories(path("others"));
  writeFile("rank0/params.csv", csvRows(sets.params));
  writeFile("others/params.csv", csvRows({sets.params[0]}));
  const std::vector<std::string> relative = {"--params", "params.csv", "--x0", path("x0.csv"), "--formulas",
                                             path("formulas.txt"), "--nsteps", std::to_string(nsteps), "--dt", "1"};
  const Finished single = run(baseArgs("params.csv", "x0.csv"));
  ASSERT_EQ(single.status, 0) << single.err;
  std::vector<std::string> launch = plus(mpiLaunch(), {"-n", "1", "-wdir", path("rank0"), RUNNER_PATH});
  launch = plus(plus(launch, relative), {"--out", path("v_folders.csv"), ":", "-n", "2", "-wdir", path("others"),
                                         RUNNER_PATH});
  launch = plus(plus(launch, relative), {"--out", path("v_folders.csv")});
  const Finished folders = run(launch, MPIEXEC_PATH, mpiEnvironment);
  ASSERT_EQ(folders.status, 0) << folders.err;
  EXPECT_EQ(readFile(path("v_folders.csv")), single.out);

  launch = plus(plus(mpiLaunch(), {"-n", "1", RUNNER_PATH}), baseArgs("params.csv", "x0.csv"));
  launch = plus(plus(launch, {":", "-n", "2", RUNNER_PATH}), baseArgs("params.f64", "x0.csv"));
  const Finished mixed = run(launch, MPIEXEC_PATH, mpiEnvironment);
  EXPECT_NE(mixed.status, 0);
  EXPECT_NE(mixed.err.find("rank 1: this rank was started differently from rank 0: argument 2 is '" +
                           path("params.f64") + "' here, '" + path("params.csv") + "' on rank 0"),
            std::string::npos)
      << mixed.err;
  EXPECT_EQ(mixed.out, "");
}

// The process ids of the ranks mpirun started, by rank.
std::vector<pid_t> rankProcesses(pid_t launcher, int ranks) {
  // Every process's parent, so that ranks are found below the launcher at
  // any depth (a launcher may start them through a daemon of its own).
  std::map<pid_t, pid_t> parentOf;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::istringstream stat(readProcessFile(entry.path().string() + "/stat"));
    std::string pid, command, state;
    pid_t parent = 0;
    stat >> pid >> command >> state >> parent;
    if (parent != 0) parentOf[std::stoi(name)] = parent;
  }
  const auto below = [&parentOf, launcher](pid_t process) {
    for (int depth = 0; depth < 8 && process > 1; ++depth) {
      const auto found = parentOf.find(process);
      if (found == parentOf.end()) return false;
      if (found->second == launcher) return true;
      process = found->second;
    }
    return false;
  };
  std::vector<pid_t> found(static_cast<std::size_t>(ranks), 0);
  for (const auto& entry : parentOf) {
    const pid_t process = entry.first;
    if (!below(process)) continue;
    const std::string environment = readProcessFile("/proc/" + std::to_string(process) + "/environ");
    const std::string key = std::string("OMPI_COMM_WORLD_RANK=");
    const std::size_t at = environment.find(key);
    if (at == std::string::npos) continue;
    const int rank = std::atoi(environment.c_str() + at + key.size());
    if (rank >= 0 && rank < ranks) found[static_cast<std::size_t>(rank)] = process;
  }
  return found;
}

// SIGINT or SIGTERM to one rank (not rank 0) stops every rank promptly, and
// nothing is written.
TEST_F(RunnerCli, MpiSignalToOneRankStopsAll) {
  writeFile("open.txt", "G" + bounds(1, -1e300, -1) + "\n");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string out = path("mpi_interrupted.csv");
    std::remove(out.c_str());
    const std::vector<std::string> launch =
        plus(mpiLaunch(), {"-n", "3", RUNNER_PATH, "--params", path("params.csv"), "--x0", path("x0.csv"),
                           "--formulas", path("open.txt"), "--nsteps", "100000000", "--dt", "1e-3", "--threads", "1",
                           "--out", out});
    const pid_t launcher = start(launch, MPIEXEC_PATH, mpiEnvironment);
    // The ranks may take long to start on a loaded machine: up to 30 s.
    std::vector<pid_t> ranks;
    for (int tries = 0; tries < 600; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ranks = rankProcesses(launcher, 3);
      if (std::count(ranks.begin(), ranks.end(), 0) == 0) break;
    }
    ASSERT_NE(ranks[2], 0) << "rank 2 was not found";
    ASSERT_TRUE(waitUntilCatching(ranks[2], signal));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // past start-up, into the run
    const auto sent = std::chrono::steady_clock::now();
    kill(ranks[2], signal);
    // A launcher still running after 10 s is stopped, so that the test ends.
    int raw = 0;
    pid_t ended = 0;
    while ((ended = waitpid(launcher, &raw, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - sent < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    if (ended == 0) {
      kill(launcher, SIGKILL);
      waitpid(launcher, &raw, 0);
    }
    EXPECT_NE(ended, 0) << "the ranks ran on after the signal";
    EXPECT_LT(seconds, 5.0);  // about a second, with room for a loaded machine
    EXPECT_FALSE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the launcher reported success";
    const std::string err = readFile(path("stderr.txt"));
    EXPECT_NE(err.find("interrupted; nothing written"), std::string::npos) << err;
    EXPECT_FALSE(exists(out));
  }
}
#endif

// A run long enough to be interrupted: every formula stays open to a far step bound.
TEST_F(RunnerCli, SignalsStopTheRunAndLeaveNoFiles) {
  writeFile("open.txt", "G" + bounds(1, -1e300, -1) + "\n");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string out = path("interrupted.csv");
    std::remove(out.c_str());
    const pid_t pid = start({"--params", path("params.csv"), "--x0", path("x0.csv"), "--formulas", path("open.txt"),
                             "--nsteps", "100000000", "--dt", "1e-3", "--threads", "2", "--out", out});
    ASSERT_TRUE(waitUntilCatching(pid, signal));
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, signal);
    const Finished f = finish(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(f.status, 128 + signal) << f.err;
    EXPECT_LT(seconds, 5.0);  // about a second, with room for a loaded machine
    EXPECT_NE(f.err.find("interrupted; nothing written"), std::string::npos) << f.err;
    EXPECT_FALSE(exists(out));
    EXPECT_FALSE(exists(out + ".partial." + std::to_string(pid)));
  }
}

}  // namespace
