// trajverdict's options, its second output, its warnings and Ctrl-C, under
// the stand-in host.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/standin/standin_host.h"
#include "stand_in_plugins.h"
#include "models/chosen_model.h"
#include "standard_error.h"

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Unwinding;

namespace {

// Two formulas that run every step; dt = 0 fails each one.
struct Call : TrajverdictInputs {
  // Only the formulas are set here; the other inputs keep the TrajverdictInputs defaults, among
  // them dt = 0. I{9} waits for update 9, so it is still open when the default step bound ends the
  // run.
  Call() { formulas = standin::strings({"G[1,0,-1]", "I{9}[1,0,-1]"}); }

  // Without a given host the call runs in a new Host that is gone on return, so the CallResult has
  // to hold the outputs by itself.
  CallResult run(int nlhs = 1, Host* given = nullptr) const {
    Host local;
    return (given != nullptr ? *given : local).call(trajverdictPlugin(), nlhs, arguments());
  }
};

// Name/value pairs: pairs("quiet", standin::logical(true), ...).
template <typename... Items>
std::vector<Array> pairs(Items&&... items) {
  std::vector<Array> out;
  addPairs(out, std::forward<Items>(items)...);
  return out;
}

// dt = 0 fails every step: "Error..." lines, and the solver library's own
// reports on standard error, which quiet keeps off too.
TEST(TrajverdictOptions, QuietDropsTheConsoleLinesButNotTheVerdicts) {
  const Call loud;
  CallResult a;
  // standardErrorOf returns only the captured text, so the call's own result leaves the lambda
  // through a. With no options and one output, dt = 0 is accepted and failed solves do not fail
  // the call.
  EXPECT_NE(support::standardErrorOf([&] { a = loud.run(); }).find("ERROR"), std::string::npos);
  ASSERT_FALSE(a.failed) << a.errorMessage;
  EXPECT_NE(a.printed, "");
  // Three ways to ask for quiet, so that one loop can expect the same from each. The second also
  // shows that option names and choices ignore case, and that a numeric 1 counts as true.
  std::vector<std::vector<Array>> forms;
  forms.push_back(pairs("quiet", standin::logical(true)));
  forms.push_back(pairs("Quiet", standin::scalar(1), "integration", standin::text("FRESH")));
  std::vector<Array> asStruct;
  std::vector<std::pair<std::string, Array>> fields;
  fields.emplace_back("quiet", standin::logical(true));
  asStruct.push_back(standin::structOf(std::move(fields)));
  forms.push_back(std::move(asStruct));
  // A call with options meets the rules of every extension: dt = 0 is
  // refused. At dt = 1 the bound is reached and "TF" lines are printed,
  // except with quiet.
  Call loudStep;
  loudStep.dt = standin::scalar(1.0);
  const CallResult c = loudStep.run();
  ASSERT_FALSE(c.failed) << c.errorMessage;
  EXPECT_NE(c.printed.find("TF 0: "), std::string::npos) << c.printed;
  for (std::vector<Array>& form : forms) {
    Call quiet;
    quiet.options = std::move(form);
    const CallResult zero = quiet.run();
    EXPECT_TRUE(zero.failed);
    EXPECT_EQ(zero.errorId, "trajverdict:badStepLength");
    EXPECT_EQ(zero.errorMessage, "trajverdict: dt must be a finite number above 0 (got 0)");
    EXPECT_TRUE(zero.clean());
    // Only dt changes for the second run. The options now belong to this Call, since form was
    // moved from, and the refused call has to leave them usable.
    quiet.dt = standin::scalar(1.0);
    CallResult b;
    EXPECT_EQ(support::standardErrorOf([&] { b = quiet.run(); }), "");
    ASSERT_FALSE(b.failed) << b.errorMessage;
    // c ran without options, so equal verdicts show that neither quiet nor an explicit 'fresh'
    // changes them.
    EXPECT_EQ(standin::values(b.out()), standin::values(c.out()));
    EXPECT_EQ(b.printed, "");
    EXPECT_EQ(b.warnings.size(), c.warnings.size());  // a warning is the host's to silence
    EXPECT_TRUE(b.clean());
  }
}

TEST(TrajverdictOptions, BadOptionsAreRefusedByName) {
  struct Case {
    const char* what;
    // A function rather than a ready list: the table is walked once for each kind of unwinding,
    // and each run takes newly built arrays.
    std::vector<Array> (*options)();
    std::string message;
  };
  const Case cases[] = {
      {"unknown name", [] { return pairs("tolerance", standin::scalar(1)); },
       "unknown option 'tolerance' (options: quiet, integration, logic, reltol, abstol)"},
      // A NUL or a line break in a name is shown escaped, and the message
      // goes on past it.
      {"a name holding a NUL", [] {
         std::vector<Array> o;
         // The length 6 is given because a plain C string would end at the NUL and leave just
         // "qu".
         o.push_back(standin::text(std::string("qu\0iet", 6)));
         o.push_back(standin::logical(true));
         return o;
       }, "unknown option 'qu\\0iet' (options: quiet, integration, logic, reltol, abstol)"},
      {"a value holding a NUL and a line break", [] {
         return pairs("integration", standin::text(std::string("fr\0esh\n", 7)));
       }, "option 'integration' must be one of 'fresh', 'continuous', 'fast' (got 'fr\\0esh\\n')"},
      {"no value", [] {
         std::vector<Array> o;
         o.push_back(standin::text("quiet"));
         return o;
       }, "option 'quiet' has no value"},
      {"given twice", [] { return pairs("quiet", standin::logical(true), "QUIET", standin::logical(false)); },
       "option 'quiet' is given twice"},
      {"quiet as text", [] { return pairs("quiet", standin::text("yes")); }, "option 'quiet' must be true or false"},
      {"quiet as 2", [] { return pairs("quiet", standin::scalar(2)); }, "option 'quiet' must be true or false"},
      {"unknown integration", [] { return pairs("integration", standin::text("sideways")); },
       "option 'integration' must be one of 'fresh', 'continuous', 'fast' (got 'sideways')"},
      {"integration as number", [] { return pairs("integration", standin::scalar(1)); },
       "option 'integration' must be one of 'fresh', 'continuous', 'fast'"},
      {"a struct array", [] {
         std::vector<Array> o;
         // The field name is a known one, which leaves the element count, 1 x 2 = 2, as the reason
         // for the refusal.
         o.push_back(standin::structMatrix(1, 2, {"quiet"}));
         return o;
       }, "options must be one struct (got 2 elements)"},
      {"a struct field unknown", [] {
         std::vector<std::pair<std::string, Array>> f;
         f.emplace_back("verbose", standin::logical(true));
         std::vector<Array> o;
         o.push_back(standin::structOf(std::move(f)));
         return o;
       }, "unknown option 'verbose' (options: quiet, integration, logic, reltol, abstol)"},
  };
  // A longjmp leaves without running destructors, so under LongJump the plugin must have released
  // its C++ objects before the error is raised, while an exception unwinds them. Both have to end
  // in the same message.
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // dt stays 0, which a call with options refuses as trajverdict:badStepLength. Getting
      // badOption instead shows that the options are checked before dt.
      Call call;
      call.options = c.options();
      Host host;
      host.setUnwinding(how);
      const CallResult r = call.run(1, &host);
      EXPECT_TRUE(r.failed);
      EXPECT_EQ(r.errorId, "trajverdict:badOption");
      // rfind from position 0 can match only at the start, so this is a prefix test and a message
      // may go on past the expected text.
      EXPECT_EQ(r.errorMessage.rfind("trajverdict: " + c.message, 0), 0u) << r.errorMessage;
      EXPECT_EQ(r.printed, "");
      EXPECT_TRUE(r.clean());
    }
  }
}

std::vector<double> numbers(const mxArray* s, const char* name) { return standin::values(standin::field(s, 0, name)); }

TEST(TrajverdictDetails, TheSecondOutputShowsWhatTheFormulasRead) {
  Call call;
  call.dt = standin::scalar(0.5);
  call.nsteps = standin::scalar(10);
  // I{5} waits for update 5, while [1,0,2] is settled by update 1 before anything is simulated,
  // hence decisionSteps {5, 1} below.
  call.formulas = standin::strings({"I{5}[1,0,-1]", "[1,0,2]"});
  const CallResult r = call.run(2);
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::values(r.out(0)), (std::vector<double>{1, 1}));
  const mxArray* d = r.out(1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(standin::fieldNames(d), (std::vector<std::string>{"trajectory", "times", "decisionSteps", "firstNanSteps", "status"}));
  // One row per state and one column per update read, not per simulated step (4) or per step
  // allowed (10).
  EXPECT_EQ(standin::dims(standin::field(d, 0, "trajectory")), (std::vector<int>{chosenModel().stateCount, 5}));
  // The values come out column by column, so the first 2 * stateCount of them are the first two
  // columns.
  const std::vector<double> trajectory = numbers(d, "trajectory");
  // Columns 1 and 2 are both x0.
  for (int i = 0; i < 2 * chosenModel().stateCount; ++i) EXPECT_EQ(trajectory[static_cast<std::size_t>(i)], 1.0);
  // Update s reads the state at the start of step s - 1, so from s = 2 on its time is (s - 2) *
  // 0.5, and update 5 gives 1.5. The state that step 4 reaches, at 2.0, has no column.
  EXPECT_EQ(numbers(d, "times"), (std::vector<double>{0, 0, 0.5, 1.0, 1.5}));
  EXPECT_EQ(numbers(d, "decisionSteps"), (std::vector<double>{5, 1}));
  const mxArray* status = standin::field(d, 0, "status");
  EXPECT_EQ(numbers(status, "failedSteps"), std::vector<double>{0});
  EXPECT_EQ(standin::textOf(standin::field(status, 0, "firstFailure")), "");
  // I{5} is decided by the update of step 5, after 4 simulated steps, well
  // before the step bound.
  EXPECT_EQ(numbers(status, "stepsSimulated"), std::vector<double>{4});
  EXPECT_EQ(standin::logicals(standin::field(status, 0, "stepBoundReached")), std::vector<bool>{false});
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_TRUE(r.clean());
}

// dt = 0 fails every solve: the console lines stay as they were, and one
// warning with an identifier says how many failed and where the first was.
// Asked for details, the call meets the rules of every extension and is
// refused.
TEST(TrajverdictFailures, FailedSolvesGiveOneWarningAndAStatus) {
  Call call;
  call.formulas = standin::strings({"G[1,0,-1]"});
  const CallResult r = call.run(1);
  ASSERT_FALSE(r.failed) << r.errorMessage;
  // The failed solves leave state 1 at its start value of 1, so G still holds at the final step.
  EXPECT_EQ(standin::values(r.out(0)), std::vector<double>{1});
  EXPECT_EQ(r.printed, "Error...\nError...\nError...\n");
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].first, "trajverdict:solverFailure");
  EXPECT_EQ(r.warnings[0].second,
            "trajverdict: 3 of 3 simulated steps failed (first: step 1, t = 0: CV_TOO_CLOSE); the verdicts read the "
            "states the solver reached");
  EXPECT_TRUE(r.clean());
  const CallResult details = call.run(2);
  EXPECT_TRUE(details.failed);
  EXPECT_EQ(details.errorId, "trajverdict:badStepLength");
  EXPECT_EQ(details.errorMessage, "trajverdict: dt must be a finite number above 0 (got 0)");
  EXPECT_EQ(details.printed, "");
  EXPECT_TRUE(details.clean());
}

// The order of the calls matters: the exact one must leave the session's single warning unspent,
// the first longer one uses it, and the last finds it spent. Each run() has its own Host, so the
// memory of the warning outlives a Host, and no earlier call in the session may have used it up.
TEST(TrajverdictFailures, LongerParamsAreAcceptedAndSaidOncePerSession) {
  Call exact;
  exact.formulas = standin::strings({"[1,0,2]"});
  EXPECT_TRUE(exact.run().warnings.empty());
  Call longer;
  longer.formulas = standin::strings({"[1,0,2]"});
  longer.params = standin::row(filled(chosenModel().paramCount + 7, 1.0));
  const CallResult first = longer.run();
  ASSERT_FALSE(first.failed) << first.errorMessage;
  EXPECT_EQ(standin::values(first.out()), std::vector<double>{1});
  ASSERT_EQ(first.warnings.size(), 1u);
  EXPECT_EQ(first.warnings[0].first, "trajverdict:extraParams");
  EXPECT_EQ(first.warnings[0].second, "trajverdict: params holds " + std::to_string(chosenModel().paramCount + 7) +
                                          " values; this build (" + chosenModel().name + ") reads the first " +
                                          std::to_string(chosenModel().paramCount) + " (said once per session)");
  EXPECT_TRUE(longer.run().warnings.empty());
}

TEST(TrajverdictInterrupt, CtrlCEndsALongRunPromptlyAndCleanly) {
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    Call call;
    call.dt = standin::scalar(0.5);
    // A billion steps is below the accepted maximum of 2147483645, and G waits for the final step,
    // so the interrupt has to be what ends this run early.
    call.nsteps = standin::scalar(1e9);  // undecided until the last step
    call.formulas = standin::strings({"G[1,0,-1]"});
    Host host;
    host.setUnwinding(how);
    // The host reports the interrupt at poll 50. The count checked below is exactly 50, so the
    // plugin must stop at that poll and not ask again on its way out.
    host.interruptAfterPolls(50);
    const auto start = std::chrono::steady_clock::now();
    const CallResult r = call.run(2, &host);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorId, "trajverdict:interrupted");
    EXPECT_EQ(r.errorMessage, "trajverdict: interrupted");
    EXPECT_EQ(r.interruptPolls, 50);
    EXPECT_EQ(r.printed, "");
    EXPECT_TRUE(r.clean());
    EXPECT_LT(seconds, 5.0);
  }
}

}  // namespace
