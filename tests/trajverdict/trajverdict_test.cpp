// trajverdict under the stand-in host, loaded from its file as a host loads it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host/entry.h"
#include "host/standin/standin_host.h"
#include "stand_in_plugins.h"
#include "models/chosen_model.h"
#include "trajectory.h"
#include "trajverdict/trajverdict_call.h"

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Unwinding;

namespace {

using Inputs = TrajverdictInputs;

// The Host is gone when a test reads the result, so the outputs must live in the CallResult.
// Asking for one output and no options keeps dt = 0 acceptable.
CallResult call(const Inputs& in, Unwinding how = Unwinding::Exception) {
  Host host;
  host.setUnwinding(how);
  return host.call(trajverdictPlugin(), 1, in.arguments());
}

// The search moves on by one character, so overlapping hits count too: "aa" is found twice in
// "aaa". The error line counted in this file cannot overlap itself.
int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The search starts over after each erase, so a piece formed by joining the two sides goes as
// well: removing "ab" from "aabb" leaves nothing. The piece must not be empty, since an empty one
// is found at 0 again and again and the loop would not end.
std::string without(std::string text, const std::string& piece) {
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece)) text.erase(at, piece.size());
  return text;
}

// With dt = 0 every simulated step fails at once and prints "Error...", and
// the state never changes: the console then counts the simulated steps.
TEST(TrajverdictRun, StepsFlagsAndSummaryLines) {
  struct Case {
    double nsteps;
    std::vector<std::string> formulas;
    // 1 is true, 0 is false and -1 is still open at the end of the run.
    std::vector<double> verdicts;
    int simulated;
    std::string summary;
  };
  // Update 1 needs no simulation, and step s carries update s + 1. With nsteps = n, step n carries
  // the final-step flag; if a formula is still open the run goes on to step n + 1 and stops there.
  // Reaching that bound prints a TF line for each formula, decided or not. nsteps is first cut
  // toward zero: 2.9 acts as 2 and -0.5 as 0, where rounding down would give -1 and no simulated
  // step at all.
  const Case cases[] = {
      {3, {"G[1,0,2]"}, {1}, 3, ""},  // decided by the final-step flag of step 3
      {3, {"G[1,0,2]", "I{9}[1,0,2]"}, {1, -1}, 4, "TF 0: 1\nTF 1: -1\n"},
      {3, {"I{5}[1,0,2]"}, {1}, 4, "TF 0: 1\n"},  // step 4 carries update 5, flag 0
      {3, {"[1,0,2]", "[1,5,-1]"}, {1, 0}, 0, ""},
      {3, {"G{2}[1,0,2]", "G[1,0,2]", "[1,5,-1]"}, {1, 1, 0}, 3, ""},
      {0, {"G[1,0,2]"}, {-1}, 1, "TF 0: -1\n"},  // no update carries the flag
      {2.9, {"G[1,0,2]"}, {1}, 2, ""},
      {-0.5, {"G[1,0,2]"}, {-1}, 1, "TF 0: -1\n"},
      {-1, {"G[1,0,2]", "[1,5,-1]"}, {-1, 0}, 0, "TF 0: -1\nTF 1: 0\n"},
      {-1, {}, {}, 0, ""},
      {3, {}, {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nsteps " << c.nsteps << ", " << c.formulas.size() << " formulas");
    Inputs in;
    in.nsteps = standin::scalar(c.nsteps);
    in.formulas = standin::strings(c.formulas);
    const CallResult r = call(in);
    ASSERT_FALSE(r.failed) << r.errorMessage;
    // The result is a row even without formulas, when it is 1 x 0.
    EXPECT_EQ(standin::rows(r.out()), 1);
    EXPECT_EQ(standin::cols(r.out()), static_cast<int>(c.formulas.size()));
    EXPECT_EQ(standin::values(r.out()), c.verdicts);
    EXPECT_EQ(count(r.printed, "Error...\n"), c.simulated);
    EXPECT_EQ(without(r.printed, "Error...\n"), c.summary);
    EXPECT_TRUE(r.clean());
  }
}

// Both ends of the range are the same number, so the proposition holds only for exactly that
// value. Seventeen significant digits bring a double back unchanged when the text is read. The
// longest result has 63 characters, which fits the buffer.
std::string exactly(int index, double v) {
  char text[128];
  std::snprintf(text, sizeof text, "[%d,%.17g,%.17g]", index, v, v);
  return text;
}

// Update s reads the state at the start of simulated step s - 1: updates 1
// and 2 both see x0, update 3 the state after one step.
TEST(TrajverdictRun, PropositionsReadTheStateAtTheStepStart) {
  const std::vector<double> params = filled(chosenModel().paramCount, 1.0);
  std::vector<double> x0 = filled(chosenModel().stateCount, 1.0);
  // Each state starts at its own value, 1, 1.01, 1.02 and so on, so at the start a formula that
  // read a neighbouring state would not match.
  for (int i = 0; i < chosenModel().stateCount; ++i) x0[static_cast<std::size_t>(i)] = 1.0 + 0.01 * i;
  // The states the formulas see, simulated directly.
  const auto x = support::simulateSteps(chosenModel(), x0, params, 0.5, 3);
  ASSERT_EQ(x.size(), 4u);
  // It has to change in both of the first two steps; with two equal neighbours among x[0], x[1]
  // and x[2] the test could not tell one update from the next. A model without such a state stops
  // at the assertion after the search.
  int moving = 0;  // a state that changes in every step
  while (moving < chosenModel().stateCount && (x[1][moving] == x[0][moving] || x[2][moving] == x[1][moving])) ++moving;
  ASSERT_LT(moving, chosenModel().stateCount);
  const int k = moving + 1;

  Inputs in;
  in.params = standin::row(params);
  in.x0 = standin::row(x0);
  in.dt = standin::scalar(0.5);
  in.nsteps = standin::scalar(10);
  // I{2}, I{3} and I{4} must see x[0], x[1] and x[2]. The fourth formula is the counter-check:
  // update 3 must no longer see the start state. X looks at update 2, hence x[0]. The ranges have
  // no width, so the plugin has to reproduce the direct simulation to the last bit.
  in.formulas = standin::strings({"I{2}" + exactly(k, x[0][moving]), "I{3}" + exactly(k, x[1][moving]),
                                  "I{4}" + exactly(k, x[2][moving]), "I{3}" + exactly(k, x[0][moving]),
                                  "X" + exactly(k, x[0][moving])});
  const CallResult r = call(in);
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::values(r.out()), (std::vector<double>{1, 1, 1, 0, 1}));
  // The last formula to settle does so at update 4, well before the bound of 10, so no TF lines
  // appear.
  EXPECT_EQ(r.printed, "");
}

TEST(TrajverdictRefusals, BadCallsEndWithAClearMessageAndLeakNothing) {
  struct Case {
    const char* what;
    // Changes one input of a call that is otherwise accepted, so the expected error can come only
    // from that input.
    void (*spoil)(Inputs&);
    const char* id;
    std::string message;
  };
  const std::string p = std::to_string(chosenModel().paramCount);
  const std::string s = std::to_string(chosenModel().stateCount);
  const Case cases[] = {
      {"params of another class", [](Inputs& in) { in.params = standin::ofKind(standin::Kind::Single, 1, chosenModel().paramCount); },
       "trajverdict:badParams", "params must be a real, full double array"},
      {"complex params", [](Inputs& in) { in.params = standin::complexMatrix(1, chosenModel().paramCount); },
       "trajverdict:badParams", "params must be a real, full double array"},
      {"sparse params", [](Inputs& in) { in.params = standin::sparseMatrix(1, chosenModel().paramCount, {1}); },
       "trajverdict:badParams", "params must be a real, full double array"},
      {"short params", [](Inputs& in) { in.params = standin::row(filled(chosenModel().paramCount - 1, 1.0)); },
       "trajverdict:badParams", "params must hold at least " + p + " values (got " + std::to_string(chosenModel().paramCount - 1) + ")"},
      {"short x0", [](Inputs& in) { in.x0 = standin::row(filled(chosenModel().stateCount - 1, 1.0)); },
       "trajverdict:badState", "x0 must hold exactly " + s + " values (got " + std::to_string(chosenModel().stateCount - 1) + ")"},
      {"long x0", [](Inputs& in) { in.x0 = standin::row(filled(chosenModel().stateCount + 1, 1.0)); },
       "trajverdict:badState", "x0 must hold exactly " + s + " values (got " + std::to_string(chosenModel().stateCount + 1) + ")"},
      {"char x0", [](Inputs& in) { in.x0 = standin::text(std::string(static_cast<std::size_t>(chosenModel().stateCount), 'a')); },
       "trajverdict:badState", "x0 must be a real, full double array"},
      {"nsteps not scalar", [](Inputs& in) { in.nsteps = standin::row({1, 2}); },
       "trajverdict:badSteps", "nsteps must be a real finite scalar"},
      {"nsteps int32", [](Inputs& in) { in.nsteps = standin::ofKind(standin::Kind::Int32, 1, 1); },
       "trajverdict:badSteps", "nsteps must be a real double scalar"},
      {"dt single", [](Inputs& in) { in.dt = standin::ofKind(standin::Kind::Single, 1, 1); },
       "trajverdict:badStepLength", "dt must be a real double scalar"},
      {"nsteps NaN", [](Inputs& in) { in.nsteps = standin::scalar(NAN); },
       "trajverdict:badSteps", "nsteps must be a real finite scalar"},
      {"nsteps infinite", [](Inputs& in) { in.nsteps = standin::scalar(-INFINITY); },
       "trajverdict:badSteps", "nsteps must be a real finite scalar"},
      {"nsteps too large", [](Inputs& in) { in.nsteps = standin::scalar(INT_MAX - 1.0); },
       "trajverdict:badSteps", "nsteps must lie between -2147483648 and 2147483645"},
      {"nsteps too small", [](Inputs& in) { in.nsteps = standin::scalar(-3e9); },
       "trajverdict:badSteps", "nsteps must lie between -2147483648 and 2147483645"},
      {"NaN in params", [](Inputs& in) {
         std::vector<double> values = filled(chosenModel().paramCount, 1.0);
         // Only the last value is bad, so the check has to run to the end. Index paramCount - 1 is
         // reported as params(paramCount), counted from 1.
         values[static_cast<std::size_t>(chosenModel().paramCount - 1)] = NAN;
         in.params = standin::row(values);
       }, "trajverdict:badParams", "params must be finite (params(" + p + ") is NaN)"},
      {"Inf in x0", [](Inputs& in) {
         std::vector<double> x = filled(chosenModel().stateCount, 1.0);
         x[0] = -INFINITY;
         in.x0 = standin::row(x);
       }, "trajverdict:badState", "x0 must be finite (x0(1) is -Inf)"},
      {"dt empty", [](Inputs& in) { in.dt = standin::empty(0, 0); },
       "trajverdict:badStepLength", "dt must be a real finite scalar"},
      {"dt NaN", [](Inputs& in) { in.dt = standin::scalar(NAN); },
       "trajverdict:badStepLength", "dt must be a real finite scalar"},
      {"formulas not a cell", [](Inputs& in) { in.formulas = standin::text("F[1,0,1]"); },
       "trajverdict:badFormulas", "formulas must be a cell array of formula texts"},
      {"a cell that is a number", [](Inputs& in) {
         std::vector<Array> cells;
         cells.push_back(standin::text("[1,0,1]"));
         cells.push_back(standin::scalar(1));
         in.formulas = standin::cell(1, 2, std::move(cells));
       }, "trajverdict:badFormula", "formula 2 must be a character row vector"},
      {"an unset cell", [](Inputs& in) {
         std::vector<Array> cells;
         cells.push_back(nullptr);
         in.formulas = standin::cell(1, 1, std::move(cells));
       }, "trajverdict:badFormula", "formula 1 must be a character row vector"},
      {"a two-row text", [](Inputs& in) {
         std::vector<Array> cells;
         // Characters are stored column by column, so each doubled character fills one column and
         // both rows read [1,0,1]. Either row alone would be accepted; the two-row shape is what
         // is refused.
         cells.push_back(standin::charMatrix(2, 7, "[[11,,00,,11]]"));
         in.formulas = standin::cell(1, 1, std::move(cells));
       }, "trajverdict:badFormula", "formula 1 must be a character row vector"},
      {"an unparsable formula", [](Inputs& in) { in.formulas = standin::strings({"[1,0,1]", "F{0}[1,0,1]"}); },
       "trajverdict:badFormula", "formula 2 'F{0}[1,0,1]' is refused: "},
      {"an empty formula", [](Inputs& in) { in.formulas = standin::strings({""}); },
       "trajverdict:badFormula", "formula 1 '' is refused: "},
      {"an index past the model", [](Inputs& in) {
         in.formulas = standin::strings({"F[" + std::to_string(chosenModel().stateCount + 1) + ",0,1]"});
       }, "trajverdict:badFormula",
       "formula 1 'F[" + std::to_string(chosenModel().stateCount + 1) + ",0,1]' reads state " +
           std::to_string(chosenModel().stateCount + 1) + ", but the model has " + s + " states"},
  };
  // With LongJump no destructor runs on the way out, so whatever the checks have built by then
  // must be released before the error is raised.
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Inputs in;
      in.formulas = standin::strings({"[1,0,2]"});
      c.spoil(in);
      const CallResult r = call(in, how);
      EXPECT_TRUE(r.failed);
      EXPECT_EQ(r.errorId, c.id);
      EXPECT_EQ(r.errorMessage.rfind("trajverdict: " + c.message, 0), 0u) << r.errorMessage;
      EXPECT_EQ(r.printed, "");  // nothing was simulated
      EXPECT_TRUE(r.clean());
    }
  }
  // One input is not tried here, since a lone text can be the 'info' request. arguments() gives
  // five, so resize only shortens the list and the fill value is not used.
  for (int nrhs : {0, 4}) {
    Inputs in;
    std::vector<const mxArray*> args = in.arguments();
    args.resize(static_cast<std::size_t>(nrhs), in.params.get());
    Host host;
    const CallResult r = host.call(trajverdictPlugin(), 1, args);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorId, "trajverdict:usage");
    EXPECT_EQ(r.errorMessage,
              "trajverdict: expected 5 inputs (params, x0, nsteps, formulas, dt), got " + std::to_string(nrhs));
  }
  // A sixth input starts the options: a stray array there is refused.
  {
    Inputs in;
    std::vector<const mxArray*> args = in.arguments();
    // params is neither a struct nor a text, so it cannot open the options. It follows the five
    // regular inputs, which makes it input 6.
    args.push_back(in.params.get());
    Host host;
    const CallResult r = host.call(trajverdictPlugin(), 1, args);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorId, "trajverdict:badOption");
    EXPECT_EQ(r.errorMessage, "trajverdict: options must be a struct or name/value pairs (input 6 is not an option name)");
  }
}

// The same call, with a right-hand side the solver refuses, so that the
// driver ends the call after the checkers have grown their chains.
void runWithoutRhs(const host::Arguments& in, host::Results& out) {
  // A local copy, so clearing rhs cannot touch what chosenModel() hands to the other tests.
  models::Model model = chosenModel();
  // CVode refuses a null right-hand side when it is initialised, so the call passes the input
  // checks and fails at the solver's set-up.
  model.rhs = nullptr;
  runTrajverdict(in, out, model);
}

void entryWithoutRhs(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  static constexpr host::PluginDefinition withoutRhs{"trajverdict", runWithoutRhs};
  host::runEntry(withoutRhs, nlhs, plhs, nrhs, prhs);
}

TEST(TrajverdictRun, AnErrorInTheMiddleOfARunReleasesEverything) {
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    Inputs in;
    // [1,0,2] is settled at update 1, but the other two stay open and call for a simulated step.
    // Without them the run could end with none, as runs of settled formulas do.
    in.formulas = standin::strings({"G[1,0,2]", "F{7}(G{9}[1,0,2])", "[1,0,2]"});
    Host host;
    host.setUnwinding(how);
    // The entry function is passed directly instead of through trajverdictPlugin(), because the
    // altered model exists only in this test program.
    const CallResult r = host.call("trajverdict", entryWithoutRhs, 1, in.arguments());
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorMessage, "trajverdict: ERROR: Failed to initialise CVode");
    EXPECT_EQ(r.printed, "");
    EXPECT_TRUE(r.clean());
    // Under LeakSanitizer a chain or buffer left behind fails the run.
  }
}

}  // namespace

namespace {

// mxArrayToString allocates, so the text is copied first and the buffer then given back with
// mxFree. A null or non-char array gives a marker that a failed comparison can show, and a failed
// conversion gives an empty text.
std::string textOf(const mxArray* a) {
  if (a == nullptr || !mxIsChar(a)) return "(not text)";
  char* s = mxArrayToString(a);
  std::string text(s == nullptr ? "" : s);
  mxFree(s);
  return text;
}

// Null or a non-cell gives an empty list, because the loop condition tests for both before the
// first access. An unset cell becomes "(not text)", so the list keeps one entry per cell.
std::vector<std::string> textsOf(const mxArray* cells) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; cells != nullptr && mxIsCell(cells) && i < mxGetNumberOfElements(cells); ++i) {
    texts.push_back(textOf(mxGetCell(cells, static_cast<int>(i))));
  }
  return texts;
}

// trajverdict('info') describes the compiled-in model, leak-free; any other
// single argument is still the usage error.
TEST(TrajverdictInfo, DescribesTheCompiledInModel) {
  Host host;
  const Array request = standin::text("info");
  const CallResult r = host.call(trajverdictPlugin(), 1, {request.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_TRUE(r.clean());
  const mxArray* info = r.out();
  ASSERT_TRUE(mxIsStruct(info));
  EXPECT_EQ(textOf(mxGetField(info, 0, "name")), chosenModel().name);
  EXPECT_EQ(textOf(mxGetField(info, 0, "description")), chosenModel().description);
  EXPECT_EQ(mxGetScalar(mxGetField(info, 0, "state_count")), chosenModel().stateCount);
  EXPECT_EQ(mxGetScalar(mxGetField(info, 0, "param_count")), chosenModel().paramCount);
  EXPECT_EQ(textsOf(mxGetField(info, 0, "state_names")), chosenModel().stateNames);
  EXPECT_EQ(textsOf(mxGetField(info, 0, "param_names")), chosenModel().paramNames);
  // The comparison of names would also pass if the model's own list were too short; this ties the
  // list to the state count.
  EXPECT_EQ(textsOf(mxGetField(info, 0, "state_names")).size(), static_cast<std::size_t>(chosenModel().stateCount));

  // "inf" is the beginning of "info", so the request has to match as a whole word.
  const Array other = standin::text("inf");
  const CallResult refused = host.call(trajverdictPlugin(), 1, {other.get()});
  EXPECT_TRUE(refused.failed);
  EXPECT_EQ(refused.errorId, "trajverdict:usage");
}

// A formula that names a state reads the state of that index.
TEST(TrajverdictNames, ANamedStateReadsItsIndex) {
  Inputs in;
  const int last = chosenModel().stateCount;
  const std::string name = chosenModel().stateNames[static_cast<std::size_t>(last - 1)];
  // States start at 1, inside 0.5 to 1.5 and outside 2 to 3, so number and name have to agree on a
  // true and on a false verdict. Formulas count states from 1, which is why the name was taken
  // from index last - 1.
  in.formulas = standin::strings({"[" + std::to_string(last) + ",0.5,1.5]", "[" + name + ",0.5,1.5]",
                                  "[" + std::to_string(last) + ",2,3]", "[" + name + ",2,3]"});
  const CallResult r = call(in);
  ASSERT_FALSE(r.failed) << r.errorMessage;
  const double* v = mxGetPr(r.out());
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{1, 1, 0, 0}));

  in.formulas = standin::strings({"F{3}[no_state_has_this_name,0,1]"});
  const CallResult unknown = call(in);
  EXPECT_TRUE(unknown.failed);
  EXPECT_EQ(unknown.errorId, "trajverdict:badFormula");
  EXPECT_NE(unknown.errorMessage.find("no_state_has_this_name"), std::string::npos) << unknown.errorMessage;
  EXPECT_TRUE(unknown.clean());
}

}  // namespace
