#include "host/standin/standin_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Kind;
using standin::Plugin;
using standin::Unwinding;

namespace {

CallResult probe(Host& host, std::vector<const mxArray*> args, int nlhs = 1) {
  // Built on the first call and shared by all later ones, whichever Host is passed, so state kept
  // inside the plug-in would carry over between tests.
  static Plugin plugin(HOSTPROBE_PATH);
  return host.call(plugin, nlhs, args);
}

TEST(StandinPlugin, LoadsByFileNameAndCopiesAnArray) {
  Host host;
  Array action = standin::text("copy");
  Array a = standin::matrix(2, 3, {1, 2, 3, 4, 5, 6});
  CallResult r = probe(host, {action.get(), a.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::rows(r.out()), 2);
  EXPECT_EQ(standin::cols(r.out()), 3);
  EXPECT_EQ(standin::values(r.out()), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(r.clean());
}

TEST(StandinPlugin, ErrorsCarryIdAndNamedTextInEitherUnwinding) {
  // A long jump runs no destructors on its way out, so a clean result in that round shows that
  // nothing the host counts was still held when the error was raised.
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    Host host;
    host.setUnwinding(how);
    Array action = standin::text("fail");
    CallResult r = probe(host, {action.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorId, "hostprobe:fail");
    // The prefix is not part of the text the probe gives to host::fail. The percent sign must
    // arrive as written: read as a printf format, "% s" would be a conversion.
    EXPECT_EQ(r.errorMessage, "hostprobe: failed as asked (100% sure)");
    EXPECT_EQ(r.out(), nullptr);
    EXPECT_TRUE(r.clean());
  }
}

TEST(StandinPlugin, CapturesConsoleText) {
  Host host;
  Array action = standin::text("print");
  Array a = standin::scalar(3);
  Array b = standin::scalar(-1);
  CallResult r = probe(host, {action.get(), a.get(), b.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(r.printed, "TF 3: -1\n");
}

// Fetches k draws through the probe and checks that the call made exactly one rand request, for k
// values. EXPECT is used throughout because ASSERT cannot return from a function with a result.
std::vector<double> drawsOf(Host& host, int k) {
  Array action = standin::text("rand");
  Array count = standin::scalar(k);
  CallResult r = probe(host, {action.get(), count.get()});
  EXPECT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(r.randCounts, std::vector<int>{k});
  EXPECT_TRUE(r.clean());
  return standin::values(r.out());
}

TEST(StandinRand, SeededDrawsAreUniformAndRepeatable) {
  Host host;
  host.seed(42);
  const std::vector<double> first = drawsOf(host, 1000);
  ASSERT_EQ(first.size(), 1000u);
  double sum = 0;
  for (double u : first) {
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
    sum += u;
  }
  // The mean of 1000 uniform draws has a standard deviation of about 0.009, so 0.05 leaves more
  // than five of them on either side.
  EXPECT_NEAR(sum / 1000, 0.5, 0.05);
  // Seeding again restarts the sequence; the comparison is for all 1000 values, not just their
  // mean.
  host.seed(42);
  EXPECT_EQ(drawsOf(host, 1000), first);
  host.seed(43);
  EXPECT_NE(drawsOf(host, 1000), first);
}

TEST(StandinRand, ScriptedDrawsComeInOrderAndRunOut) {
  Host host;
  host.scriptDraws({0.5, 0.25, 0.75});
  EXPECT_EQ(drawsOf(host, 2), (std::vector<double>{0.5, 0.25}));
  // A request for no draws still counts as a request, but takes nothing from the script: 0.75 is
  // left for the next one.
  EXPECT_EQ(drawsOf(host, 0), std::vector<double>{});
  Array action = standin::text("rand");
  // Two draws are asked for with one left, and the call must fail instead of giving a short row.
  // It goes through probe because drawsOf expects success.
  Array count = standin::scalar(2);
  CallResult r = probe(host, {action.get(), count.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.errorMessage, "hostprobe: rand: the scripted draws are used up");
}

TEST(StandinRand, ScriptedRepliesMayBeAnyArray) {
  Host host;
  // The reply is a char row of the requested length. The probe passes on what rand answers without
  // looking at it, so the text must come out as text.
  host.scriptRand([](int count) { return standin::text(std::string(static_cast<std::size_t>(count), 'x')); });
  Array action = standin::text("rand");
  Array count = standin::scalar(3);
  CallResult r = probe(host, {action.get(), count.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_FALSE(mxIsDouble(r.out()));
  EXPECT_TRUE(mxIsChar(r.out()));
}

// Linked-in entries: the same C operations, without a file to load.
void leaks(int, mxArray*[], int, const mxArray*[]) {
  // Neither stored in an output nor destroyed, so this is the one leaked array; the mxCalloc below
  // is the one leaked block.
  mxCreateDoubleMatrix(2, 2, mxREAL);
  mxCalloc(3, 8);
  char* s = mxArrayToString(nullptr);
  mxFree(s);
  // An address the host never handed out: freeing it must be counted as the bad release, not
  // passed on to a real deallocation.
  static double notOurs;
  mxFree(&notOurs);
}

// Pairs each allocation with its release. The array left in plhs[0] belongs to the caller and must
// not count as a leak.
void releasesEverything(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mxDestroyArray(mxCreateDoubleMatrix(2, 2, mxREAL));
  mxFree(mxCalloc(3, 8));
  mxFree(mxArrayToString(prhs[0]));
  plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
  mxGetPr(plhs[0])[0] = nrhs;
}

TEST(StandinCall, CountsWhatACallLeavesBehind) {
  Host host;
  CallResult bad = host.call("leaks", leaks, 1, {});
  EXPECT_FALSE(bad.failed);
  EXPECT_EQ(bad.leakedArrays, 1);
  EXPECT_EQ(bad.leakedBlocks, 1);
  EXPECT_EQ(bad.badReleases, 1);
  EXPECT_FALSE(bad.clean());

  Array word = standin::text("word");
  CallResult good = host.call("releases", releasesEverything, 0, {word.get()});
  EXPECT_TRUE(good.clean());
  ASSERT_NE(good.out(), nullptr);  // the first output is stored even when nlhs is 0
  EXPECT_EQ(standin::values(good.out()), std::vector<double>{1});
}

// Reports through its output whether a zero-size request gave a pointer (1) or null (0). Either
// answer then goes to mxFree, which has to accept null.
void allocatesNothing(int, mxArray* plhs[], int, const mxArray*[]) {
  void* p = mxCalloc(0, 8);
  plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
  mxGetPr(plhs[0])[0] = p == nullptr ? 0 : 1;
  mxFree(p);
}

TEST(StandinCall, AllocationAnswersCanBeChosen) {
  struct Case {
    bool zeroSizeNull;
    bool fail;
    double gotBlock;
  };
  // By default a zero-size request gives a block; each setting alone turns that into null. In the
  // last case the output matrix must still be created, so failing allocations must not extend to
  // arrays.
  for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    Host host;
    host.setZeroSizeAllocationsNull(c.zeroSizeNull);
    host.setAllocationsFail(c.fail);
    CallResult r = host.call("zero", allocatesNothing, 1, {});
    EXPECT_EQ(standin::values(r.out()), std::vector<double>{c.gotBlock});
    EXPECT_TRUE(r.clean());
  }
}

void raisesWithNewline(int, mxArray*[], int, const mxArray*[]) { mexErrMsgTxt("ERROR: broken\n"); }

TEST(StandinCall, PlainErrorTextLosesItsFinalNewline) {
  Host host;
  CallResult r = host.call("f", raisesWithNewline, 1, {});
  EXPECT_TRUE(r.failed);
  // mexErrMsgTxt takes no identifier, so the id stays empty. The prefix "f" is the name given to
  // host.call.
  EXPECT_EQ(r.errorId, "");
  EXPECT_EQ(r.errorMessage, "f: ERROR: broken");
}

TEST(StandinArrays, AnswerAsAHostDoes) {
  Array m = standin::matrix(2, 2, {1, 2, 3, 4});
  EXPECT_TRUE(mxIsDouble(m.get()));
  EXPECT_EQ(mxGetNumberOfElements(m.get()), 4u);
  EXPECT_EQ(mxGetScalar(m.get()), 1.0);
  EXPECT_EQ(mxGetPr(m.get())[3], 4.0);

  Array c = standin::cell(1, 3, [] {
    std::vector<Array> cells;
    cells.push_back(standin::text("ab"));
    cells.push_back(nullptr);
    cells.push_back(standin::scalar(1));
    return cells;
  }());
  EXPECT_TRUE(mxIsCell(c.get()));
  EXPECT_EQ(mxGetNumberOfElements(c.get()), 3u);
  EXPECT_TRUE(mxIsChar(mxGetCell(c.get(), 0)));
  EXPECT_EQ(mxGetCell(c.get(), 1), nullptr);  // an unset cell
  // One past the last cell answers null, just as an unset cell does.
  EXPECT_EQ(mxGetCell(c.get(), 3), nullptr);
  // Cell 2 holds a number, which has no text to convert.
  EXPECT_EQ(mxArrayToString(mxGetCell(c.get(), 2)), nullptr);

  struct KindCase {
    Array array;
    bool isDouble, complex, sparse;
  };
  KindCase kinds[] = {
      {standin::ofKind(Kind::Single, 1, 2), false, false, false},
      {standin::ofKind(Kind::Int32, 1, 2), false, false, false},
      {standin::ofKind(Kind::Logical, 1, 2), false, false, false},
      {standin::complexMatrix(1, 2), true, true, false},
      {standin::sparseMatrix(3, 3, {1}), true, false, true},
  };
  for (const KindCase& k : kinds) {
    EXPECT_EQ(mxIsDouble(k.array.get()), k.isDouble);
    EXPECT_EQ(mxIsComplex(k.array.get()), k.complex);
    EXPECT_EQ(mxIsSparse(k.array.get()), k.sparse);
    // Only double arrays have data that mxGetPr may hand out; the other kinds must answer null
    // rather than expose their storage as doubles.
    if (!k.isDouble) {
      EXPECT_EQ(mxGetPr(k.array.get()), nullptr);
    }
  }
}

// The seam's newer operations, each through the probe.
TEST(StandinSeam, TextsAreReadWhole) {
  Host host;
  Array action = standin::text("length");
  // The length is given because a plain literal would end at the NUL and make the text 2
  // characters long instead of 5.
  Array text = standin::text(std::string("ab\0cd", 5));
  const CallResult r = probe(host, {action.get(), text.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::values(r.out()), std::vector<double>{5});
  EXPECT_TRUE(r.clean());
}

TEST(StandinSeam, ShapesKeepEveryDimension) {
  struct Case {
    std::vector<int> dims;
  };
  // Covers a zero in first and middle place, where there are no elements but the shape must
  // survive, and leading ones that must not be dropped.
  const Case cases[] = {{{2, 3, 4}}, {{2, 3}}, {{0, 3}}, {{1, 1, 1, 5}}, {{3, 0, 2}}};
  for (const Case& c : cases) {
    // The data must match the shape: {2, 3, 4} needs 24 values, {3, 0, 2} none.
    std::size_t n = 1;
    for (int d : c.dims) n *= static_cast<std::size_t>(d);
    Host host;
    Array action = standin::text("shape");
    Array a = standin::array(c.dims, std::vector<double>(n, 1.0));
    const CallResult r = probe(host, {action.get(), a.get()});
    ASSERT_FALSE(r.failed) << r.errorMessage;
    EXPECT_EQ(standin::dims(r.out()), c.dims);
    EXPECT_TRUE(r.clean());
  }
}

TEST(StandinSeam, StructsGoBothWays) {
  Host host;
  Array make = standin::text("struct");
  const CallResult r = probe(host, {make.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::fieldNames(r.out()), (std::vector<std::string>{"number", "text", "flag"}));
  EXPECT_EQ(standin::values(standin::field(r.out(), 0, "number")), std::vector<double>{1});
  EXPECT_EQ(standin::textOf(standin::field(r.out(), 0, "text")), "x");
  EXPECT_EQ(standin::logicals(standin::field(r.out(), 0, "flag")), std::vector<bool>{true});
  EXPECT_TRUE(r.clean());  // the fields belong to the struct, the struct to the caller

  std::vector<std::pair<std::string, Array>> fields;
  fields.emplace_back("a", standin::row({4, 5}));
  fields.emplace_back("b", nullptr);
  Array s = standin::structOf(std::move(fields));
  Array read = standin::text("field");
  // The probe answers 0 for whatever is not a real double array, so an unset field and a missing
  // one look the same here; neither may fail the call.
  for (const auto& [name, expected] : std::vector<std::pair<std::string, std::vector<double>>>{
           {"a", {4, 5}}, {"b", {0}}, {"missing", {0}}}) {
    Array n = standin::text(name);
    const CallResult f = probe(host, {read.get(), s.get(), n.get()});
    ASSERT_FALSE(f.failed) << f.errorMessage;
    EXPECT_EQ(standin::values(f.out()), expected) << name;
  }
}

TEST(StandinSeam, WarningsAndInterruptsAreTheHosts) {
  Host host;
  Array warn = standin::text("warn");
  const CallResult w = probe(host, {warn.get()});
  ASSERT_FALSE(w.failed) << w.errorMessage;
  ASSERT_EQ(w.warnings.size(), 1u);
  EXPECT_EQ(w.warnings[0].first, "hostprobe:warned");
  EXPECT_EQ(w.warnings[0].second, "hostprobe: warned as asked");

  Array poll = standin::text("poll");
  EXPECT_EQ(standin::logicals(probe(host, {poll.get()}).out()), std::vector<bool>{false});
  // The probe polls once per call, so a threshold of 2 is not reached within the next call.
  host.interruptAfterPolls(2);
  const CallResult first = probe(host, {poll.get()});
  EXPECT_EQ(standin::logicals(first.out()), std::vector<bool>{false});  // polls count per call
  EXPECT_EQ(first.interruptPolls, 1);
}

}  // namespace
