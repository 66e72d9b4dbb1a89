// Checking formulas on one parameter set or many: the plain C++ core under
// the trajverdict plug-ins and the command-line runner. No host is involved;
// the model is a value the caller hands in (models/model.h).
//
// Step numbers and times. A formula reads one state per update ("step", as
// its bounds count). Step 1 reads x0 at time 0. Step s > 1 reads the state at
// the START of simulated step s - 1, that is at time (s - 2) * dt: steps 1
// and 2 both read x0, step 3 the state after one simulated step, and so on.
// The trajectory and its times follow this exactly, one column per step read.
// Simulated step j integrates from (j - 1) * dt to j * dt.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "formula/dialects/dialect.h"
#include "models/model.h"
#include "solver/solver_contract.h"

namespace core {

enum class Integration {
  fresh,       // a fresh solver for every step, as trajverdict has always done
  continuous,  // one solver through all steps, read at each output time
  // continuous, with the model's exact Jacobian and, where it is sparse,
  // the KLU sparse solver (solver/fast_sim.h)
  fast,
};

struct RunSettings {
  int nsteps = 0;  // as trajverdict: at most nsteps + 1 steps; nsteps + 2 must fit an int
  double dt = 0;
  std::vector<std::string> formulas;
  Integration integration = Integration::fresh;
  Dialect dialect = Dialect::specified;  // how the formula texts are read and checked
  bool keepTrajectory = false;  // record the trajectory exactly as the formulas read it
  // Learn every formula's degree of satisfaction, where the dialect has one
  // (sound, stl), simulating on to each formula's horizon after its verdict.
  bool robustness = false;
  const models::Model* model = nullptr;  // the model simulated; must outlive the run
  // The solver library's own reports on standard error; callers that report
  // failed solves per set turn them off.
  solver::LibraryReports libraryReports = solver::LibraryReports::toStandardError;
};

struct SetResult {
  std::vector<int> verdicts;       // 1, 0, -1 per formula, in formula order
  std::vector<int> decisionSteps;  // step at which each verdict was decided; 0 while undecided
  std::vector<double> robustness;  // per formula, with RunSettings::robustness; NaN where unknown
  // Per formula: the step at which it first read a NaN value; 0 for none.
  // In the sound and stl dialects no verdict rests on such a value (it stays
  // -1 where it would); the specified dialect answers as its comparisons do.
  std::vector<int> firstNanSteps;
  int stepsSimulated = 0;
  bool stepBoundReached = false;   // step nsteps + 1 was simulated (trajverdict's "TF" lines)
  int failedSteps = 0;             // simulated steps whose solve failed (the run went on)
  int firstFailedStep = 0;         // simulated step j of the first failure; 0 for none
  double firstFailedTime = 0;      // its start time, (j - 1) * dt
  std::string firstFailure;        // the solver's name for it, e.g. "CV_CONV_FAILURE"
  bool refused = false;            // the set was not simulated; verdicts all -1
  std::string refusal;             // why, e.g. "params(3) is NaN"
  std::vector<double> trajectory;  // stateCount x columns, column-major (keepTrajectory only)
  std::vector<double> times;       // the time of each column
  // The model's observables at each column, observableCount x columns
  // (keepTrajectory only; empty for a model without observables).
  std::vector<double> observables;
  // Said about the set without failing it, e.g. that derived parameters
  // were given values they do not have.
  std::vector<std::string> warnings;
};

// Starts one worker thread, or throws (std::system_error) when the system
// cannot make one; the default is std::thread's own constructor.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

// Called only on the thread that called runBatch.
struct Monitor {
  std::function<bool()> interruptRequested;  // polled every pollInterval; true stops all workers
  std::function<void(std::size_t done, std::size_t total)> progress;  // after every poll
  // A caller with more to do between polls than watch (the runner's rank 0
  // hands out work to other ranks) polls more often.
  std::chrono::milliseconds pollInterval{100};
  // Told once when fewer workers could be started than were asked for, e.g.
  // "ran on 2 of 8 threads: no more could be created (Resource temporarily
  // unavailable)"; the run goes on with those (or on the calling thread).
  std::function<void(const std::string& note)> fewerThreads;
  ThreadStarter startThread;  // empty: std::thread
};

// A formula the parser refuses, or one that reads a state the model lacks;
// what() names it: "formula 2 'F{0}[1,0,1]' is refused: ...". Thrown before
// anything is simulated.
class BadFormula : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};


// The run was asked to stop (a stop flag or the monitor).
using Interrupted = solver::Interrupted;

// One set: params (at least the model's paramCount values, those read), x0
// (stateCount values). A non-finite value among those read refuses the
// set. `stop`, when given, is read before every step and inside long solves;
// once true the call throws Interrupted. Solver set-up failures throw
// solver::SetupError.
SetResult runOneSet(const RunSettings& settings, const double* params, const double* x0,
                    const std::atomic<bool>* stop = nullptr);
// The same, asking `stopRequested` instead (for a caller on the host's own
// thread, which may ask the host directly).
SetResult runOneSet(const RunSettings& settings, const double* params, const double* x0,
                    const solver::StopCheck& stopRequested);

// Many sets: x0s holds one pointer per set (the same pointer may repeat).
// Runs on `threads` workers (0: one per available core), results in set
// order, each identical to runOneSet's for every thread count; when fewer
// workers can be started, on those (see Monitor::fewerThreads). Throws
// Interrupted when the monitor asked to stop, and rethrows the first
// exception a worker met (after every worker has ended). With
// keepTrajectory, throws TooLarge (core/memory_limit.h) before any work when
// the trajectories may not fit in memory. A batch is an extension of the
// one-set call: it meets every request rule (core/request_rules.h) or throws
// BadRequest before any set runs.
std::vector<SetResult> runBatch(const RunSettings& settings, const std::vector<const double*>& params,
                                const std::vector<const double*>& x0s, int threads, const Monitor& monitor = {});

// Checks every formula as runOneSet does, throwing BadFormula.
void checkSettings(const RunSettings& settings);

// The first of count values that is not finite, for a message:
// "params(3) is NaN" (1-based); empty when every value is finite.
std::string firstNonFinite(const char* name, const double* values, std::size_t count);

// The number of cores this process may run on (at least 1).
int availableCores();

}  // namespace core
