// trajverdict_batch under the stand-in host: every column is the single
// call's answer for any number of threads, bad sets are refused alone, and
// trouble is summed up once.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/standin/standin_host.h"
#include "stand_in_plugins.h"
#include "models/chosen_model.h"

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Unwinding;

namespace {


using Values = std::vector<double>;

// The order here is the row order of the verdict matrix, and the size, four, is the stride from
// one set's column to the next.
const std::vector<std::string> kFormulas = {"F{6}[1,0,0.9]", "G{5}[1,0.95,-1]", "I{4}[1,0,1]", "G[1,0,-1]"};

Values startState(double shift) {
  Values x0(static_cast<std::size_t>(chosenModel().stateCount));
  for (int i = 0; i < chosenModel().stateCount; ++i) x0[static_cast<std::size_t>(i)] = 1.0 + 0.01 * i + shift;
  return x0;
}

// Set k (0-based) scales every parameter by 0.25 + 0.15 k; of at least 5
// sets, set 2 is negated (its solves fail) and set 4 holds a NaN.
std::vector<Values> parameterSets(int count) {
  std::vector<Values> sets;
  for (int k = 0; k < count; ++k) sets.push_back(Values(static_cast<std::size_t>(chosenModel().paramCount), 0.25 + 0.15 * k));
  // Batches of fewer than five sets stay free of the negated and NaN sets, and the check also
  // keeps indexes 2 and 4 in range.
  if (count >= 5) {
    for (double& v : sets[2]) v = -v;
    sets[4][0] = NAN;
  }
  return sets;
}

// Joining the columns end to end gives the column-major order of mxArray data. The list must not
// be empty, because front() supplies the row count; a batch without sets is built with
// standin::empty instead.
Array columnsOf(const std::vector<Values>& columns) {
  Values all;
  for (const Values& c : columns) all.insert(all.end(), c.begin(), c.end());
  return standin::matrix(static_cast<int>(columns.front().size()), static_cast<int>(columns.size()), all);
}

// One trajverdict_batch call with replaceable inputs. The tests set P and X0 themselves, while the
// rest defaults to 8 steps of 0.5 over kFormulas. The struct owns its arrays, so it has to stay
// alive while run uses pointers into them.
struct BatchCall {
  Array P;
  Array X0;
  Array nsteps = standin::scalar(8);
  Array formulas = standin::strings(kFormulas);
  Array dt = standin::scalar(0.5);
  std::vector<Array> options;

  template <typename... Items>
  BatchCall& with(Items&&... items) {
    // Pairs are appended, never replaced, so a second with() on the same call adds to the options
    // already there.
    addPairs(options, std::forward<Items>(items)...);
    return *this;
  }

  CallResult run(Host& host, int nlhs = 2) const {
    // The five positional inputs must come first and in this order; the option pairs follow them.
    // By default two outputs are requested, the verdict matrix and the struct of details.
    std::vector<const mxArray*> args = {P.get(), X0.get(), nsteps.get(), formulas.get(), dt.get()};
    for (const Array& o : options) args.push_back(o.get());
    return host.call(trajverdictBatchPlugin(), nlhs, args);
  }
};

// Takes a 0-based element index and returns an mxArray, so lookups nest: field(field(s, 4,
// "status"), 0, "refused") reads set 5.
const mxArray* field(const mxArray* s, int j, const char* name) { return standin::field(s, j, name); }

// Builds the expected answers with the single-call plug-in, then compares the batch's columns and
// decisionSteps with them for each thread count, once with a start state per set and once with a
// shared one.
TEST(TrajverdictBatch, EveryColumnIsTheSingleCallForEveryThreadCount) {
  const std::vector<Values> sets = parameterSets(9);
  std::vector<Values> starts;
  // The shift cycles through 0, 0.01 and 0.02, so neighbouring sets start differently and a column
  // paired with the wrong start can show up.
  for (std::size_t j = 0; j < sets.size(); ++j) starts.push_back(startState(0.01 * static_cast<double>(j % 3)));
  for (bool sharedStart : {false, true}) {
    // The single calls, one per set.
    std::vector<Values> verdicts, steps;
    for (std::size_t j = 0; j < sets.size(); ++j) {
      Host host;
      Array p = standin::row(sets[j]);
      Array x = standin::row(sharedStart ? starts[0] : starts[j]);
      Array n = standin::scalar(8), f = standin::strings(kFormulas), dt = standin::scalar(0.5);
      const CallResult r = host.call(trajverdictPlugin(), 2, {p.get(), x.get(), n.get(), f.get(), dt.get()});
      if (j == 4) {
        EXPECT_EQ(r.errorId, "trajverdict:badParams");  // refused as a whole call
        // A batch doesn't fail as a whole over the NaN set. Its column must hold -1 for each
        // formula and its decisionSteps 0, so these values take the place of the missing single
        // answer.
        verdicts.push_back(Values(kFormulas.size(), -1.0));
        steps.push_back(Values(kFormulas.size(), 0.0));
        continue;
      }
      ASSERT_FALSE(r.failed) << r.errorMessage;
      verdicts.push_back(standin::values(r.out(0)));
      steps.push_back(standin::values(field(r.out(1), 0, "decisionSteps")));
    }
    for (double threads : {1.0, 2.0, 4.0, 0.0}) {
      SCOPED_TRACE(testing::Message() << threads << " threads" << (sharedStart ? ", one X0" : ""));
      BatchCall call;
      call.P = columnsOf(sets);
      // A shared start is passed as one column, not repeated for each set, to exercise the
      // one-column form of X0.
      call.X0 = sharedStart ? standin::matrix(chosenModel().stateCount, 1, starts[0]) : columnsOf(starts);
      call.with("threads", standin::scalar(threads));
      Host host;
      const CallResult r = call.run(host);
      ASSERT_FALSE(r.failed) << r.errorMessage;
      EXPECT_EQ(standin::rows(r.out(0)), static_cast<int>(kFormulas.size()));
      EXPECT_EQ(standin::cols(r.out(0)), static_cast<int>(sets.size()));
      const Values v = standin::values(r.out(0));
      for (std::size_t j = 0; j < sets.size(); ++j) {
        // Verdicts lie column by column: with four formulas, the set at j = 2 covers elements 8 to
        // 11. Comparing the vectors with == also means that a NaN verdict would fail, since NaN
        // equals nothing.
        const Values column(v.begin() + static_cast<std::ptrdiff_t>(j * kFormulas.size()),
                            v.begin() + static_cast<std::ptrdiff_t>((j + 1) * kFormulas.size()));
        EXPECT_EQ(column, verdicts[j]) << "set " << j + 1;
        EXPECT_EQ(standin::values(field(r.out(1), static_cast<int>(j), "decisionSteps")), steps[j]);
      }
      EXPECT_EQ(r.printed, "");  // no "TF" or "Error..." lines in a batch
      EXPECT_TRUE(r.clean());
      EXPECT_EQ(standin::offThreadHostCalls(), 0);  // the workers never reached the host
    }
  }
}

TEST(TrajverdictBatch, TroubleIsSummedUpOnceAndRefusedSetsSayWhy) {
  // Of six sets, the one at index 2 is negated and the one at index 4 has NaN as its first
  // parameter; messages count from 1 and call them set 3 and set 5.
  const std::vector<Values> sets = parameterSets(6);
  BatchCall call;
  call.P = columnsOf(sets);
  call.X0 = standin::matrix(chosenModel().stateCount, 1, startState(0));
  call.with("threads", standin::scalar(3));
  // dt = 0, which once failed every solve, is refused before any set runs.
  call.dt = standin::scalar(0.0);
  Host refusing;
  const CallResult zero = call.run(refusing);
  EXPECT_TRUE(zero.failed);
  EXPECT_EQ(zero.errorId, "trajverdict_batch:badStepLength");
  EXPECT_EQ(zero.errorMessage, "trajverdict_batch: dt must be a finite number above 0 (got 0)");
  EXPECT_TRUE(zero.clean());

  // Reuses the same call, threads option included, so only the step length separates the refused
  // run from this one.
  call.dt = standin::scalar(0.5);
  Host host;
  const CallResult r = call.run(host);
  ASSERT_FALSE(r.failed) << r.errorMessage;
  // Which sets fail their solves (set 3 has negative rates) depends on the
  // model; the summary counts them, names the first, and comes first.
  std::size_t failing = 0;
  std::string firstFailing;
  for (int j = 0; j < 6; ++j) {
    // The && lets failing++ run only for a set with failed steps, and the old value is 0 just
    // once. If sets 3 and 6 failed, failing would end at 2 and firstFailing would stay "3". The
    // loop also reads the refused set, so its status needs a failedSteps value too, or at(0)
    // throws.
    if (standin::values(field(field(r.out(1), j, "status"), 0, "failedSteps")).at(0) > 0 && failing++ == 0) {
      firstFailing = std::to_string(j + 1);
    }
  }
  // The NaN set always brings one warning, and failed solves add a second. This is an ASSERT
  // because the lines below index into the list.
  ASSERT_EQ(r.warnings.size(), failing > 0 ? 2u : 1u);
  if (failing > 0) {
    EXPECT_EQ(r.warnings[0].first, "trajverdict_batch:solverFailure");
    // rfind with position 0 tests for a prefix. The text after "step " is left open, since the
    // step number depends on the model.
    EXPECT_EQ(r.warnings[0].second.rfind("trajverdict_batch: " + std::to_string(failing) +
                                             " of 6 sets had failed solver steps (first: set " + firstFailing + ", step ",
                                         0),
              0u)
        << r.warnings[0].second;
  }
  EXPECT_EQ(r.warnings.back().first, "trajverdict_batch:refusedSets");
  EXPECT_EQ(r.warnings.back().second,
            "trajverdict_batch: 1 of 6 sets were refused and not simulated (first: set 5, params(1) is NaN)");
  const mxArray* status = field(r.out(1), 4, "status");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(standin::logicals(field(status, 0, "refused")), std::vector<bool>{true});
  EXPECT_EQ(standin::textOf(field(status, 0, "refusal")), "params(1) is NaN");
  EXPECT_EQ(standin::logicals(field(field(r.out(1), 0, "status"), 0, "refused")), std::vector<bool>{false});
  // Without the option, no trajectory.
  EXPECT_EQ(standin::fieldNames(r.out(1)), (std::vector<std::string>{"decisionSteps", "firstNanSteps", "status"}));
  EXPECT_TRUE(r.clean());

  // quiet keeps the summary off; the details still tell.
  call.with("quiet", standin::logical(true));
  Host quietHost;
  const CallResult quiet = call.run(quietHost);
  ASSERT_FALSE(quiet.failed) << quiet.errorMessage;
  EXPECT_TRUE(quiet.warnings.empty());
  EXPECT_EQ(standin::logicals(field(field(quiet.out(1), 4, "status"), 0, "refused")), std::vector<bool>{true});
  // Silencing the summary must not change the verdicts.
  EXPECT_EQ(standin::values(quiet.out(0)), standin::values(r.out(0)));
}

TEST(TrajverdictBatch, TrajectoriesOnRequestAndEmptyBatches) {
  const std::vector<Values> sets = parameterSets(3);
  BatchCall call;
  call.P = columnsOf(sets);
  call.X0 = standin::matrix(chosenModel().stateCount, 1, startState(0));
  call.formulas = standin::strings({"I{4}[1,0,-1]"});
  call.with("trajectory", standin::logical(true), "progress", standin::logical(false));
  Host host;
  const CallResult r = call.run(host);
  ASSERT_FALSE(r.failed) << r.errorMessage;
  // The trajectory has four columns, as many as the 4 in I{4}, although nsteps still allows 8. The
  // times below show the same four entries, the first two both 0 and the rest 0.5 apart.
  EXPECT_EQ(standin::dims(field(r.out(1), 0, "trajectory")), (std::vector<int>{chosenModel().stateCount, 4}));
  EXPECT_EQ(standin::values(field(r.out(1), 1, "times")), (Values{0, 0, 0.5, 1.0}));

  BatchCall none;
  // Zero columns but the full row count, so that P passes the row check and the batch is empty,
  // not malformed. The outputs must keep that shape: 4 by 0 verdicts and a 1 by 0 struct.
  none.P = standin::empty(chosenModel().paramCount, 0);
  none.X0 = standin::matrix(chosenModel().stateCount, 1, startState(0));
  const CallResult e = none.run(host);
  ASSERT_FALSE(e.failed) << e.errorMessage;
  EXPECT_EQ(standin::dims(e.out(0)), (std::vector<int>{static_cast<int>(kFormulas.size()), 0}));
  EXPECT_EQ(standin::dims(e.out(1)), (std::vector<int>{1, 0}));
  EXPECT_TRUE(e.clean());
}

TEST(TrajverdictBatch, BadCallsAreRefusedCleanly) {
  const std::string p = std::to_string(chosenModel().paramCount), s = std::to_string(chosenModel().stateCount);
  struct Case {
    const char* what;
    // Captures nothing, so each lambda converts to a plain function pointer. It breaks one input
    // of a call that is otherwise valid.
    void (*spoil)(BatchCall&);
    const char* id;
    // Held without the "trajverdict_batch: " prefix, which the check adds, and as a std::string
    // because some texts are put together from the model's sizes.
    std::string message;
  };
  const Case cases[] = {
      {"P too short", [](BatchCall& c) { c.P = standin::empty(chosenModel().paramCount - 1, 2); }, "trajverdict_batch:badParams",
       "P must have at least " + p + " rows, one column per set (got " + std::to_string(chosenModel().paramCount - 1) + ")"},
      {"P of three dimensions", [](BatchCall& c) {
         // The first dimension equals paramCount, so the row count is right and the third
         // dimension is what gets refused.
         c.P = standin::array({chosenModel().paramCount, 1, 2}, Values(static_cast<std::size_t>(2 * chosenModel().paramCount), 1.0));
       }, "trajverdict_batch:badParams", "P must be a real, full double matrix"},
      {"X0 rows", [](BatchCall& c) { c.X0 = standin::empty(chosenModel().stateCount + 1, 1); }, "trajverdict_batch:badState",
       "X0 must have exactly " + s + " rows, one column per set (got " + std::to_string(chosenModel().stateCount + 1) + ")"},
      {"X0 columns", [](BatchCall& c) { c.X0 = standin::empty(chosenModel().stateCount, 3); }, "trajverdict_batch:badState",
       "X0 must have 1 column or one per set (2), got 3"},
      {"threads negative", [](BatchCall& c) { c.with("threads", standin::scalar(-1)); }, "trajverdict_batch:badOption",
       "option 'threads' must be a whole number from 0 to 4096"},
      {"threads fractional", [](BatchCall& c) { c.with("threads", standin::scalar(1.5)); },
       "trajverdict_batch:badOption", "option 'threads' must be a whole number from 0 to 4096"},
      {"unknown option", [](BatchCall& c) { c.with("tolerance", standin::scalar(1)); }, "trajverdict_batch:badOption",
       "unknown option 'tolerance' (options: threads, quiet, integration, logic, progress, trajectory, reltol, abstol)"},
      {"unknown dialect", [](BatchCall& c) { c.with("logic", standin::text("strict")); }, "trajverdict_batch:badOption",
       "option 'logic' must be one of 'specified', 'sound', 'stl' (got 'strict')"},
      {"bad formula", [](BatchCall& c) { c.formulas = standin::strings({"G[1,0,1]", "F{0}[1,0,1]"}); },
       "trajverdict_batch:badFormula", "formula 2 'F{0}[1,0,1]' is refused: "},
      {"dt NaN", [](BatchCall& c) { c.dt = standin::scalar(NAN); }, "trajverdict_batch:badStepLength",
       "dt must be a real finite scalar"},
      {"dt zero", [](BatchCall& c) { c.dt = standin::scalar(0.0); }, "trajverdict_batch:badStepLength",
       "dt must be a finite number above 0 (got 0)"},
      {"nsteps below 1", [](BatchCall& c) { c.nsteps = standin::scalar(0.5); }, "trajverdict_batch:badSteps",
       "nsteps must be a whole number from 1 to 2147483645 (got 0)"},
  };
  // An exception runs C++ destructors on its way out and a longjmp does not, so each refusal is
  // tried both ways and must end clean in both.
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      BatchCall call;
      // Two sets, which is why the case with three X0 columns is told "one per set (2)".
      call.P = standin::matrix(chosenModel().paramCount, 2, Values(static_cast<std::size_t>(2 * chosenModel().paramCount), 1.0));
      call.X0 = standin::matrix(chosenModel().stateCount, 1, startState(0));
      c.spoil(call);
      Host host;
      host.setUnwinding(how);
      const CallResult r = call.run(host);
      EXPECT_TRUE(r.failed);
      EXPECT_EQ(r.errorId, c.id);
      // Compares only the start of the message: the bad formula case stops at "is refused: ", and
      // the reason after it is left open.
      EXPECT_EQ(r.errorMessage.rfind("trajverdict_batch: " + c.message, 0), 0u) << r.errorMessage;
      EXPECT_TRUE(r.clean());
    }
  }
}

TEST(TrajverdictBatch, CtrlCStopsEveryWorkerPromptly) {
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    BatchCall call;
    call.P = columnsOf(std::vector<Values>(6, Values(static_cast<std::size_t>(chosenModel().paramCount), 1.0)));
    call.X0 = standin::matrix(chosenModel().stateCount, 1, startState(0));
    // Within the accepted range of nsteps, yet so many steps that the run should still be going
    // when the interrupt arrives.
    call.nsteps = standin::scalar(1e9);
    call.formulas = standin::strings({"G[1,0,-1]"});
    call.with("threads", standin::scalar(3), "progress", standin::logical(true));
    Host host;
    host.setUnwinding(how);
    host.interruptAfterPolls(3);
    const auto start = std::chrono::steady_clock::now();
    const CallResult r = call.run(host);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorId, "trajverdict_batch:interrupted");
    EXPECT_EQ(r.errorMessage, "trajverdict_batch: interrupted");
    // The interrupt comes at the third poll, and the count must stay at exactly 3: the host may
    // not be polled again while the workers are being stopped.
    EXPECT_EQ(r.interruptPolls, 3);
    EXPECT_TRUE(r.clean());
    EXPECT_LT(seconds, 5.0);  // about a second, with room for a loaded machine
  }
}

}  // namespace
