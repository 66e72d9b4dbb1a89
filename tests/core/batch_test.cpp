// The batch core on the linked model: one set, many sets on any number of
// threads, refused sets, stops, failures and the trajectory the formulas read.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/batch.h"
#include "core/memory_limit.h"
#include "core/request_rules.h"
#include "models/chosen_model.h"
#include "standard_error.h"
#include "trajectory.h"

namespace {

using Values = std::vector<double>;

Values filled(int n, double v) { return Values(static_cast<std::size_t>(n), v); }

// Each state starts at a different value (1.00, 1.01, 1.02 and so on), so a result that mixes up
// two states does not pass unnoticed.
Values startState() {
  Values x0 = filled(chosenModel().stateCount, 1.0);
  for (int i = 0; i < chosenModel().stateCount; ++i) x0[static_cast<std::size_t>(i)] = 1.0 + 0.01 * i;
  return x0;
}

// Parameter sets that differ enough to give different verdicts.
std::vector<Values> parameterSets(int count) {
  std::vector<Values> sets;
  // All parameters of one set share a value: 0.25 for the first set, 0.40 for the second, 2.05 for
  // the thirteenth.
  for (int k = 0; k < count; ++k) sets.push_back(filled(chosenModel().paramCount, 0.25 + 0.15 * k));
  return sets;
}

// Fields not named here keep the defaults of RunSettings. Tests that need a kept trajectory,
// continuous integration or silent library reports set them on the returned copy.
core::RunSettings settingsFor(std::vector<std::string> formulas, int nsteps = 8, double dt = 0.5) {
  core::RunSettings s;
  s.model = &chosenModel();
  s.nsteps = nsteps;
  s.dt = dt;
  s.formulas = std::move(formulas);
  return s;
}

// A mix of operators, so that formulas of one run need not be decided at the same step. The first
// number in a bracket is the state read, counted from 1; a G without a step count stays open until
// the final step.
const std::vector<std::string> kFormulas = {"F{6}[1,0,0.9]", "G{5}[1,0.95,-1]", "I{4}[1,0,1]", "G[1,0,-1]",
                                            "([1,0,2])U([1,0,0.8])"};

// Doubles are compared exactly, without a tolerance, because the thread that runs a set must not
// change its arithmetic. A NaN in a trajectory would fail the comparison, since NaN is unequal to
// itself.
void expectSame(const core::SetResult& a, const core::SetResult& b) {
  EXPECT_EQ(a.verdicts, b.verdicts);
  EXPECT_EQ(a.decisionSteps, b.decisionSteps);
  EXPECT_EQ(a.stepsSimulated, b.stepsSimulated);
  EXPECT_EQ(a.failedSteps, b.failedSteps);
  EXPECT_EQ(a.trajectory, b.trajectory);  // bit for bit
  EXPECT_EQ(a.times, b.times);
}

// Single runs give the reference, and each batch must return the same results in the order of its
// inputs. The thread counts include 0 and 32, the latter more than the 13 sets, so some threads
// can find no set to run.
TEST(Batch, EveryThreadCountGivesTheResultsOfSingleSets) {
  const std::vector<Values> sets = parameterSets(13);
  const Values x0 = startState();
  core::RunSettings settings = settingsFor(kFormulas);
  settings.keepTrajectory = true;
  std::vector<core::SetResult> single;
  for (const Values& p : sets) single.push_back(core::runOneSet(settings, p.data(), x0.data()));
  std::vector<const double*> params, x0s;
  for (const Values& p : sets) {
    params.push_back(p.data());
    x0s.push_back(x0.data());
  }
  for (int threads : {1, 2, 4, 0, 32}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    const std::vector<core::SetResult> results = core::runBatch(settings, params, x0s, threads);
    ASSERT_EQ(results.size(), sets.size());
    for (std::size_t j = 0; j < sets.size(); ++j) expectSame(results[j], single[j]);
  }
}

// The system makes only `allowed` threads; after that, as under a
// process limit, it refuses with EAGAIN.
core::ThreadStarter limitedThreads(int allowed, int& asked) {
  return [allowed, &asked](std::function<void()> job) {
    // The counter is shared with the caller by reference and must outlive the starter. It also
    // counts refused requests: with allowed = 3, the calls that see 0, 1 and 2 start a thread and
    // the one that sees 3 throws.
    if (asked++ >= allowed) throw std::system_error(EAGAIN, std::generic_category(), "thread");
    return std::thread(std::move(job));
  };
}

TEST(Batch, ThreadsThatCannotBeCreatedLeaveTheRunToTheOnesThatCould) {
  const std::vector<Values> sets = parameterSets(7);
  const Values x0 = startState();
  core::RunSettings settings = settingsFor(kFormulas);
  settings.keepTrajectory = true;
  std::vector<const double*> params, x0s;
  for (const Values& p : sets) {
    params.push_back(p.data());
    x0s.push_back(x0.data());
  }
  // The reference run uses real threads and no monitor, so the runs below differ from it only in
  // how many threads could be started.
  const std::vector<core::SetResult> full = core::runBatch(settings, params, x0s, 4);
  struct Case {
    int allowed;
    std::string note;  // empty: none is due
  };
  // The wording for EAGAIN belongs to the platform's C++ library, so the expected note asks for it
  // at run time instead of spelling it out.
  const std::string why = " (thread: " + std::generic_category().message(EAGAIN) + ")";
  const Case cases[] = {
      {4, ""},
      {3, "running on 3 of 4 threads: no more could be created" + why},
      {1, "running on 1 of 4 threads: no more could be created" + why},
      {0, "running on the calling thread alone: no thread could be created" + why},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    int asked = 0;
    std::vector<std::string> notes;
    core::Monitor monitor;
    monitor.startThread = limitedThreads(c.allowed, asked);
    monitor.fewerThreads = [&notes](const std::string& note) { notes.push_back(note); };
    const std::vector<core::SetResult> results = core::runBatch(settings, params, x0s, 4, monitor);
    ASSERT_EQ(results.size(), sets.size());
    for (std::size_t j = 0; j < sets.size(); ++j) expectSame(results[j], full[j]);
    // Comparing the whole list checks both the text and the number of notes: one when threads are
    // short, however many were refused, and none when all 4 started.
    EXPECT_EQ(notes, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
  }
  // On the calling thread alone, a stop still ends the run promptly.
  int asked = 0;
  int polls = 0;
  core::Monitor monitor;
  monitor.startThread = limitedThreads(0, asked);
  // True on the third poll only. Were the batch to poll again after that, the counter would reach
  // 4 and the check below would fail.
  monitor.interruptRequested = [&polls] { return ++polls == 3; };
  const core::RunSettings endless = settingsFor({"G[1,0,-1]"}, 1000000000, 0.5);
  EXPECT_THROW(core::runBatch(endless, params, x0s, 4, monitor), core::Interrupted);
  EXPECT_EQ(polls, 3);
}

// Kept trajectories that cannot fit are refused before anything is
// allocated or simulated; the message gives the size and the limit.
TEST(Batch, TrajectoriesThatCannotFitAreRefusedUpFront) {
  const std::vector<Values> sets = parameterSets(8);
  const Values x0 = startState();
  std::vector<const double*> params, x0s;
  for (const Values& p : sets) {
    params.push_back(p.data());
    x0s.push_back(x0.data());
  }
  // This is the largest step count the request rules accept, so the refusal has to come from the
  // size of the trajectory. The message speaks of 2147483647 steps because up to nsteps + 2 are
  // read.
  core::RunSettings settings = settingsFor({"G[1,0,-1]"}, 2147483645, 0.5);
  settings.keepTrajectory = true;
  const auto start = std::chrono::steady_clock::now();
  try {
    core::runBatch(settings, params, x0s, 2);
    FAIL() << "not refused";
  } catch (const core::TooLarge& e) {
    const std::string message = e.what();
    // rfind with position 0 is a test for a prefix. The sizes that follow depend on the model and
    // the machine, so only the fixed parts of the message are compared.
    EXPECT_EQ(message.rfind("the trajectories of 8 sets over up to 2147483647 steps may need ", 0), 0u) << message;
    EXPECT_NE(message.find(", more than the "), std::string::npos) << message;
  }
  // The time limit shows that the refusal came before the simulation: a run of that length could
  // not end within two seconds.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);

  // At the limit a request fits; a byte below it, it does not. Without the
  // trajectory nothing is kept, so nothing is refused.
  settings.nsteps = 1000;
  const double bytes = core::trajectoryBytes(settings, 8);
  // The factors include 8 sets, 1002 = nsteps + 2 steps, and one time next to the states of each
  // step, at 8 bytes per double.
  EXPECT_EQ(bytes, 2.0 * 8 * 1002 * (chosenModel().stateCount + 1) * 8);
  EXPECT_NO_THROW(core::checkTrajectoryFits(settings, 8, {bytes, "a test limit"}));
  try {
    core::checkTrajectoryFits(settings, 8, {bytes - 1, "a test limit"});
    FAIL() << "not refused";
  } catch (const core::TooLarge& e) {
    EXPECT_NE(std::string(e.what()).find(" of a test limit; "), std::string::npos) << e.what();
  }
  settings.keepTrajectory = false;
  // A limit of a single byte passes here, which shows that the size is not looked at when no
  // trajectory is kept.
  EXPECT_NO_THROW(core::checkTrajectoryFits(settings, 8, {1, "a test limit"}));
}

// Step 1 reads x0 at time 0; step s > 1 the start of simulated step s - 1,
// at time (s - 2) * dt.
TEST(Batch, TheTrajectoryIsWhatTheFormulasRead) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  // This formula is decided at step 5, well before the 10 steps allowed, so the test also shows
  // that the trajectory ends where the verdict falls.
  core::RunSettings settings = settingsFor({"I{5}[1,0,-1]"}, 10, 0.5);
  settings.keepTrajectory = true;
  const core::SetResult r = core::runOneSet(settings, p.data(), x0.data());
  ASSERT_EQ(r.verdicts, std::vector<int>{1});
  EXPECT_EQ(r.decisionSteps, std::vector<int>{5});
  // Step 1 reads x0 without simulating, so five steps read need only four simulated.
  ASSERT_EQ(r.stepsSimulated, 4);
  const auto n = static_cast<std::size_t>(chosenModel().stateCount);
  ASSERT_EQ(r.trajectory.size(), 5 * n);
  EXPECT_EQ(r.times, (Values{0, 0, 0.5, 1.0, 1.5}));
  const auto x = support::simulateSteps(chosenModel(), x0, p, 0.5, 3);
  ASSERT_EQ(x.size(), 4u);
  // Maps each column to a state of the reference simulation. The first two columns are both x0:
  // one from the initial update, one as the start of the first simulated step. Hence three
  // reference steps, giving four states, cover five columns.
  const std::size_t expectedState[] = {0, 0, 1, 2, 3};
  for (std::size_t column = 0; column < 5; ++column) {
    const Values got(r.trajectory.begin() + static_cast<std::ptrdiff_t>(column * n),
                     r.trajectory.begin() + static_cast<std::ptrdiff_t>((column + 1) * n));
    EXPECT_EQ(got, x[expectedState[column]]) << "column " << column + 1;
  }
  // Without asking, nothing is kept.
  const core::SetResult bare = core::runOneSet(settingsFor({"I{5}[1,0,-1]"}, 10, 0.5), p.data(), x0.data());
  EXPECT_TRUE(bare.trajectory.empty());
  EXPECT_TRUE(bare.times.empty());
}

TEST(Batch, NonFiniteValuesRefuseTheirSetOnly) {
  struct Case {
    int paramAt, stateAt;  // 0-based position spoiled, -1 for none
    double value;
    std::string refusal;
  };
  // The positions cover the first, a middle and the last parameter and both ends of the state.
  // They are 0-based here while the messages count from 1, so position 0 is reported as params(1).
  const int middle = chosenModel().paramCount / 2;
  const Case cases[] = {
      {middle, -1, NAN, "params(" + std::to_string(middle + 1) + ") is NaN"},
      {0, -1, INFINITY, "params(1) is Inf"},
      {chosenModel().paramCount - 1, -1, -INFINITY, "params(" + std::to_string(chosenModel().paramCount) + ") is -Inf"},
      {-1, 0, NAN, "x0(1) is NaN"},
      {-1, chosenModel().stateCount - 1, INFINITY, "x0(" + std::to_string(chosenModel().stateCount) + ") is Inf"},
  };
  const core::RunSettings settings = settingsFor({"G[1,0,-1]", "[1,0,2]"}, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    Values p = filled(chosenModel().paramCount + 2, 1.0);
    p[static_cast<std::size_t>(chosenModel().paramCount)] = NAN;  // past what the model reads: ignored
    // Copied after the surplus NaN is written but before the case's own value, so the good sets
    // also show that values past the model's count are ignored.
    Values good = p;
    Values x0 = startState();
    if (c.paramAt >= 0) p[static_cast<std::size_t>(c.paramAt)] = c.value;
    if (c.stateAt >= 0) x0[static_cast<std::size_t>(c.stateAt)] = c.value;
    const Values cleanStart = startState();
    // The spoiled set sits between two good ones, so a refusal that stopped the batch or shifted
    // the results would show in its neighbours.
    const std::vector<core::SetResult> r =
        core::runBatch(settings, {good.data(), p.data(), good.data()}, {cleanStart.data(), x0.data(), cleanStart.data()}, 2);
    EXPECT_TRUE(r[1].refused);
    EXPECT_EQ(r[1].refusal, c.refusal);
    // A refused set still has one verdict per formula, each left at -1 for undecided, so code that
    // reads verdicts by formula index needs no special case.
    EXPECT_EQ(r[1].verdicts, (std::vector<int>{-1, -1}));
    EXPECT_EQ(r[1].stepsSimulated, 0);
    for (std::size_t j : {0u, 2u}) {
      EXPECT_FALSE(r[j].refused);
      EXPECT_EQ(r[j].verdicts, (std::vector<int>{1, 1}));
    }
  }
}

TEST(Batch, BadFormulasAndUnavailableIntegrationAreRefusedBeforeAnyWork) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  // One past the last state is the smallest number that must be refused, since states are counted
  // from 1.
  const std::string past = std::to_string(chosenModel().stateCount + 1);
  struct Case {
    std::vector<std::string> formulas;
    std::string message;
  };
  // The first case puts a good formula in front, which shows that the message numbers formulas
  // from 1 and names the one at fault. Its expected text stops before the reason, which is left
  // open.
  const Case cases[] = {
      {{"[1,0,1]", "F{0}[1,0,1]"}, "formula 2 'F{0}[1,0,1]' is refused: "},
      {{"G[" + past + ",0,1]"}, "formula 1 'G[" + past + ",0,1]' reads state " + past + ", but the model has " +
                                    std::to_string(chosenModel().stateCount) + " states"},
  };
  for (const Case& c : cases) {
    try {
      core::runBatch(settingsFor(c.formulas), {p.data()}, {x0.data()}, 1);
      // ADD_FAILURE records the failure and lets the loop go on to the next case, where FAIL would
      // leave the test.
      ADD_FAILURE() << "not refused";
    } catch (const core::BadFormula& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// One solver through the run reads the same trajectory as fresh solvers per
// step, within the tolerances, and a batch of such runs equals single runs.
TEST(Batch, ContinuousIntegrationFollowsTheFreshOne) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  core::RunSettings fresh = settingsFor({"G[1,-1e300,-1]"}, 20, 0.5);
  fresh.keepTrajectory = true;
  core::RunSettings continuous = fresh;
  continuous.integration = core::Integration::continuous;
  const core::SetResult a = core::runOneSet(fresh, p.data(), x0.data());
  const core::SetResult b = core::runOneSet(continuous, p.data(), x0.data());
  // Must stop the test on a mismatch, because the loop below indexes both trajectories with the
  // length of the first.
  ASSERT_EQ(a.trajectory.size(), b.trajectory.size());
  EXPECT_EQ(a.verdicts, b.verdicts);
  EXPECT_EQ(b.failedSteps, 0);
  double largest = 0;
  for (double v : a.trajectory) largest = std::max(largest, std::fabs(v));
  for (std::size_t i = 0; i < a.trajectory.size(); ++i) {
    // The tolerance is relative, with a floor for values near zero. If the largest value is 10, a
    // value of 5 may differ by 0.01, while anything smaller than 0.01 may differ by 0.00002.
    EXPECT_NEAR(b.trajectory[i], a.trajectory[i], 2e-3 * std::max(std::fabs(a.trajectory[i]), 1e-3 * largest))
        << "value " << i;
  }
  const Values q = filled(chosenModel().paramCount, 0.7);
  // Two different sets on two threads must match their single runs exactly, so nothing of one
  // set's solver may carry over into the other.
  const std::vector<core::SetResult> both = core::runBatch(continuous, {p.data(), q.data()}, {x0.data(), x0.data()}, 2);
  EXPECT_EQ(both[0].trajectory, b.trajectory);
  EXPECT_EQ(both[1].trajectory, core::runOneSet(continuous, q.data(), x0.data()).trajectory);
}

// dt = 0 fails every solve at once: the run goes on and says how, with or
// without the library's own reports on standard error.
TEST(Batch, FailedSolvesAreCountedWithTheFirstOne) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  for (const auto reports : {solver::LibraryReports::toStandardError, solver::LibraryReports::none}) {
    const bool reported = reports == solver::LibraryReports::toStandardError;
    SCOPED_TRACE(reported ? "reported" : "not reported");
    // The formula stays open until the final step, so all 3 steps are simulated and each of them
    // fails.
    core::RunSettings settings = settingsFor({"G[1,0,-1]"}, 3, 0.0);
    settings.libraryReports = reports;
    for (const core::Integration integration : {core::Integration::fresh, core::Integration::continuous}) {
      settings.integration = integration;
      core::SetResult r;
      const std::string errors = support::standardErrorOf([&] { r = core::runOneSet(settings, p.data(), x0.data()); });
      EXPECT_EQ(r.verdicts, std::vector<int>{1});
      EXPECT_EQ(r.failedSteps, 3);
      EXPECT_EQ(r.firstFailedStep, 1);
      EXPECT_EQ(r.firstFailedTime, 0.0);
      // CV_ begins the names of CVODE's return codes; which code it is stays open.
      EXPECT_EQ(r.firstFailure.rfind("CV_", 0), 0u) << r.firstFailure;
      // Checks both directions: the library's report must appear when asked for and be absent
      // otherwise, while the counts above are the same in both.
      EXPECT_EQ(errors.find("ERROR") != std::string::npos, reported) << errors;
    }
  }
}

// A batch meets every request rule, one message per field, before any set
// runs; the one-set run, under the five-argument call, takes any step count
// and length.
TEST(Batch, RequestsThatMakeNoSenseAreRefusedByTheirRule) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  struct Case {
    int nsteps;
    double dt;
    core::RequestField field;
    const char* message;
  };
  // The second case breaks both rules and expects the step count to be named, which fixes the
  // order of the checks. 2147483646 is the first count too large, because nsteps + 2 would no
  // longer fit a 32-bit int.
  const Case cases[] = {
      {0, 0.5, core::RequestField::nsteps, "nsteps must be a whole number from 1 to 2147483645 (got 0)"},
      {-4, 0.0, core::RequestField::nsteps, "nsteps must be a whole number from 1 to 2147483645 (got -4)"},
      {2147483646, 0.5, core::RequestField::nsteps,
       "nsteps must be a whole number from 1 to 2147483645 (got 2147483646)"},
      {3, 0.0, core::RequestField::dt, "dt must be a finite number above 0 (got 0)"},
      {3, -0.1, core::RequestField::dt, "dt must be a finite number above 0 (got -0.1)"},
      {3, INFINITY, core::RequestField::dt, "dt must be a finite number above 0 (got inf)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const core::RunSettings settings = settingsFor({"G[1,0,-1]"}, c.nsteps, c.dt);
    try {
      core::runBatch(settings, {p.data()}, {x0.data()}, 1);
      ADD_FAILURE() << "accepted";
    } catch (const core::BadRequest& e) {
      EXPECT_EQ(e.what(), std::string(c.message));
      EXPECT_EQ(e.field, c.field);
    }
  }
  // The smallest positive double is accepted: the rule asks only for a finite value above 0, not
  // for a length the solver can resolve.
  EXPECT_FALSE(core::requestProblem(settingsFor({"G[1,0,-1]"}, 1, 5e-324)));
  core::SetResult anyStep;
  // The captured text is dropped; the capture only keeps the library's failure reports out of the
  // test output.
  support::standardErrorOf([&] { anyStep = core::runOneSet(settingsFor({"G[1,0,-1]"}, 3, 0.0), p.data(), x0.data()); });
  EXPECT_EQ(anyStep.verdicts, std::vector<int>{1});
  EXPECT_EQ(anyStep.failedSteps, 3);
}

// A step length the solver cannot resolve ends at the work limit, not after
// minutes or hours.
TEST(Batch, UnresolvableStepLengthsEndAtTheWorkLimit) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  for (double dt : {5e-324, 1e300}) {
    SCOPED_TRACE(dt);
    const core::SetResult r = core::runOneSet(settingsFor({"G[1,0,-1]"}, 1, dt), p.data(), x0.data());
    // Every simulated step must have failed, whatever their number, so the check does not depend
    // on how many steps the run takes.
    EXPECT_EQ(r.failedSteps, r.stepsSimulated);
    EXPECT_EQ(r.firstFailedStep, 1);
    EXPECT_FALSE(r.firstFailure.empty());
  }
}

TEST(Batch, AStopEndsLongRunsPromptly) {
  const Values p = filled(chosenModel().paramCount, 1.0);
  const Values x0 = startState();
  // Undecided until its final step, a billion steps away.
  const core::RunSettings settings = settingsFor({"G[1,0,-1]"}, 1000000000, 0.5);
  // Set before the run begins, so the single run has to notice the stop by itself instead of
  // working through a billion steps.
  std::atomic<bool> stop{true};
  EXPECT_THROW(core::runOneSet(settings, p.data(), x0.data(), &stop), core::Interrupted);

  const std::vector<Values> sets = parameterSets(8);
  std::vector<const double*> params, x0s;
  for (const Values& s : sets) {
    params.push_back(s.data());
    x0s.push_back(x0.data());
  }
  int polls = 0;
  std::size_t lastTotal = 0;
  core::Monitor monitor;
  monitor.interruptRequested = [&polls] { return ++polls == 3; };
  monitor.progress = [&lastTotal](std::size_t done, std::size_t total) {
    EXPECT_LE(done, total);
    lastTotal = total;
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(core::runBatch(settings, params, x0s, 4, monitor), core::Interrupted);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(polls, 3);  // not polled again once it asked to stop
  // The total starts at 0, so finding 8 here proves that progress was reported at least once
  // before the stop.
  EXPECT_EQ(lastTotal, sets.size());
  EXPECT_LT(seconds, 5.0);  // about a second, with room for a loaded machine
}

}  // namespace
