// blendstep under the stand-in host: the partner rule cell by cell, shapes,
// and refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "operator_plugins.h"

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Unwinding;

namespace {

// Scripted draws fix the partner of each entry, so the results can be worked out by hand. Halves
// of such small integers are exact, which allows comparing with ==.
TEST(Blendstep, EachEntryAveragesWithThePartnerItsDrawPicks) {
  struct Case {
    const char* label;
    int m, n;
    std::vector<double> eta;
    std::vector<double> draws;  // one per entry, in storage order
    std::vector<double> blended;
  };
  // Partner row floor(m*u): for m = 4, u = 0.25 is row 1, the double below it
  // row 0, and the largest double below 1 the last row.
  const double below1 = 0.9999999999999999;
  // In the first column the draws pick rows 0, 1, 0 and 3, so 3 becomes (3 + 1) / 2 = 2 and the
  // others meet themselves. In the second they pick 3, 2, 2 and 0. Its last entry gives (40 + 10)
  // / 2 = 25; a partner taken from the already blended column would be 25 and give 32.5, so
  // partners must come from the input.
  const Case cases[] = {
      {"4x2, columns with their own draws",
       4,
       2,
       {1, 2, 3, 4, 10, 20, 30, 40},
       {0.0, 0.25, 0.2499999999999999, below1, 0.75, 0.5, 0.7499999999999999, 0.1},
       {1, 2, 2, 4, 25, 25, 30, 25}},
      {"3x1, thirds and the last row", 3, 1, {2, 4, 8}, {below1, 1.0 / 3, 2.0 / 3}, {5, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Host host;
    host.scriptDraws(c.draws);
    Array eta = standin::matrix(c.m, c.n, c.eta);
    const CallResult r = host.call(blendstepPlugin(), 1, {eta.get()});
    ASSERT_FALSE(r.failed) << r.errorMessage;
    // A single count of m * n means that all draws are asked for in one request, not entry by
    // entry.
    EXPECT_EQ(r.randCounts, std::vector<int>{c.m * c.n});
    EXPECT_EQ(standin::rows(r.out()), c.m);
    EXPECT_EQ(standin::cols(r.out()), c.n);
    EXPECT_EQ(standin::values(r.out()), c.blended);
    EXPECT_EQ(standin::values(eta.get()), c.eta);  // the input is only read
    EXPECT_TRUE(r.clean());
  }
}

TEST(Blendstep, OneRowComesBackUnchanged) {
  // With m = 1, floor(1 * u) is 0 for every u below 1, so each entry is its own partner and (v +
  // v) / 2 gives v back exactly. Two seeds show that the draws make no difference.
  std::mt19937 generator(4);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  std::vector<double> eta;
  for (int j = 0; j < 7; ++j) eta.push_back(value(generator));
  for (std::uint64_t seed : {1u, 2u}) {
    Host host;
    host.seed(seed);
    Array input = standin::row(eta);
    const CallResult r = host.call(blendstepPlugin(), 1, {input.get()});
    ASSERT_FALSE(r.failed) << r.errorMessage;
    EXPECT_EQ(standin::values(r.out()), eta);
    // The draws are still requested although they cannot change the result, so a row of 7 uses up
    // 7 numbers of the random stream.
    EXPECT_EQ(r.randCounts, std::vector<int>{7});
  }
}

TEST(Blendstep, EmptyMatricesKeepTheirShape) {
  struct Case {
    int m, n;
  };
  for (const Case c : {Case{0, 3}, Case{3, 0}, Case{0, 0}}) {
    // A null block of size 0 must not be taken for a failed allocation, so each shape runs with
    // and without it.
    for (bool zeroSizeNull : {false, true}) {
      SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n) +
                   (zeroSizeNull ? ", 0-size blocks are null" : ""));
      Host host;
      host.setZeroSizeAllocationsNull(zeroSizeNull);
      Array eta = standin::empty(c.m, c.n);
      const CallResult r = host.call(blendstepPlugin(), 1, {eta.get()});
      ASSERT_FALSE(r.failed) << r.errorMessage;
      EXPECT_EQ(standin::rows(r.out()), c.m);
      EXPECT_EQ(standin::cols(r.out()), c.n);
      // A draw request is made even for an empty matrix, with a count of 0.
      EXPECT_EQ(r.randCounts, std::vector<int>{0});
      EXPECT_TRUE(r.clean());
    }
  }
}

// An N-d input comes back in its own shape, blended as its m x (rest) matrix.
TEST(Blendstep, ArraysOfMoreDimensionsKeepTheirShape) {
  std::vector<double> values(24);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i * i % 7);
  // Both arrays hold the same 24 values in the same storage order, as 2 * 3 * 4 = 2 * 12. With
  // equal seeds the entries meet the same draws, so the blended values must agree and only the
  // shapes differ.
  Array cube = standin::array({2, 3, 4}, values);
  Array flat = standin::matrix(2, 12, values);
  Host a;
  a.seed(11);
  const CallResult r = a.call(blendstepPlugin(), 1, {cube.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::dims(r.out()), (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(r.clean());
  Host b;
  b.seed(11);
  const CallResult f = b.call(blendstepPlugin(), 1, {flat.get()});
  EXPECT_EQ(standin::dims(f.out()), (std::vector<int>{2, 12}));
  EXPECT_EQ(standin::values(r.out()), standin::values(f.out()));
}

TEST(Blendstep, ArgumentsAfterTheFirstAreIgnored) {
  Host host;
  // Both draws pick row 0, which gives (1 + 1) / 2 = 1 and (3 + 1) / 2 = 2.
  host.scriptDraws({0.0, 0.0});
  Array eta = standin::matrix(2, 1, {1, 3});
  Array extra = standin::text("ignored");
  const CallResult r = host.call(blendstepPlugin(), 1, {eta.get(), extra.get()});
  ASSERT_FALSE(r.failed) << r.errorMessage;
  EXPECT_EQ(standin::values(r.out()), (std::vector<double>{1, 2}));
}

TEST(Blendstep, RefusesWhatItCannotRead) {
  const std::string bad = "blendstep: eta must be a real, full double matrix";
  struct Case {
    const char* label;
    std::vector<Array> args;
    std::string errorId;
    std::string message;
  };
  // A call without arguments fails with the usage text and an empty error id, while every
  // unsuitable array gets the same id and message whatever its kind.
  Case cases[] = {
      {"no arguments", arrays(), "", "blendstep: usage: eta = blendstep(eta);"},
      {"sparse", arrays(standin::sparseMatrix(2, 2, {1})), "blendstep:badArgument", bad},
      {"complex", arrays(standin::complexMatrix(2, 2)), "blendstep:badArgument", bad},
      {"single", arrays(standin::ofKind(standin::Kind::Single, 2, 2)), "blendstep:badArgument", bad},
      {"int32", arrays(standin::ofKind(standin::Kind::Int32, 2, 2)), "blendstep:badArgument", bad},
      {"logical", arrays(standin::ofKind(standin::Kind::Logical, 2, 2)), "blendstep:badArgument", bad},
      {"char", arrays(standin::charMatrix(2, 2, "abcd")), "blendstep:badArgument", bad},
      {"cell", arrays(standin::ofKind(standin::Kind::Cell, 2, 2)), "blendstep:badArgument", bad},
  };
  for (const Case& c : cases) {
    // The host can leave a failing call by an exception or by a long jump, and a long jump does
    // not unwind the stack as an exception does. Both must end with the same error and leave
    // nothing behind.
    for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
      SCOPED_TRACE(std::string(c.label) + (how == Unwinding::LongJump ? ", long jump" : ""));
      Host host;
      host.setUnwinding(how);
      const CallResult r = host.call(blendstepPlugin(), 1, argList(c.args));
      EXPECT_TRUE(r.failed);
      EXPECT_EQ(r.errorId, c.errorId);
      EXPECT_EQ(r.errorMessage, c.message);
      // No count at all means that the refusal comes before the draw request, so a rejected call
      // leaves the random stream where it was.
      EXPECT_TRUE(r.randCounts.empty());
      EXPECT_TRUE(r.clean());
    }
  }
}

TEST(Blendstep, NoDrawBlockEndsTheCallCleanly) {
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    Host host;
    host.setUnwinding(how);
    // The block for the draws is allocated before they are requested, so the failure surfaces as
    // the mxCalloc error and randCounts stays empty.
    host.setAllocationsFail(true);
    Array eta = standin::matrix(2, 2, {1, 2, 3, 4});
    const CallResult r = host.call(blendstepPlugin(), 1, {eta.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorMessage, "blendstep: fault: memory allocation error in mxCalloc");
    EXPECT_TRUE(r.randCounts.empty());
    EXPECT_TRUE(r.clean());
  }
}

}  // namespace
