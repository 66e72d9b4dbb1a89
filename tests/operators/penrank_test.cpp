// penrank under the stand-in host: scripted draws steer each comparison,
// draw-independent criteria give stable sorts, and bad arguments are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "operator_plugins.h"

using standin::Array;
using standin::CallResult;
using standin::Host;
using standin::Unwinding;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// phi needs one entry per entry of f, since rank() shapes both as n by 1. A draw below pf makes a
// pair compare f; otherwise it compares phi, unless both penalties are 0.
struct Population {
  std::vector<double> f;
  std::vector<double> phi;
  double pf;
};

// The arrays are locals whose raw pointers go to the host, so they must stay alive until call()
// returns.
CallResult rank(Host& host, const Population& p) {
  const int n = static_cast<int>(p.f.size());
  Array f = standin::matrix(n, 1, p.f);
  Array phi = standin::matrix(n, 1, p.phi);
  Array pf = standin::scalar(p.pf);
  return host.call(penrankPlugin(), 1, {f.get(), phi.get(), pf.get()});
}

// Checks the call succeeded, left nothing behind and drew n-1 numbers per sweep.
std::vector<double> rankingOf(const CallResult& r, int n) {
  EXPECT_FALSE(r.failed) << r.errorMessage;
  EXPECT_TRUE(r.clean());
  EXPECT_EQ(standin::rows(r.out()), n);
  EXPECT_EQ(standin::cols(r.out()), 1);
  // The loop passes on an empty randCounts, as for n = 0, so callers check the number of sweeps
  // themselves. For n = 1 it expects requests for 0 draws.
  for (int count : r.randCounts) EXPECT_EQ(count, n - 1);
  return standin::values(r.out());
}

TEST(Penrank, ScriptedDrawsSteerEachPair) {
  struct Case {
    const char* label;
    Population population;
    std::vector<double> draws;  // n-1 per sweep
    std::vector<double> ranking;
    // Includes the closing sweep that exchanges nothing, unless the limit of n sweeps comes first.
    // The script must hold (n-1) * sweeps draws: 2 * 3 = 6 for the three-candidate case of the
    // penalties 1, 1, 0.
    int sweeps;
  };
  // In the case where each pair reads its own draw, sweep one compares the equal penalties of rows
  // 1 and 2 (0.9), then objectives 2 and 1 (0.1), giving 1, 3, 2. Sweep two compares objectives 3
  // and 1 (0.1), giving 3, 1, 2, then equal penalties (0.9). Sweep three compares penalties twice
  // and exchanges nothing.
  const Case cases[] = {
      {"n=2, the objective decides the first sweep", {{0, 1}, {1, 0}, 0.5}, {0.2}, {1, 2}, 1},
      {"n=2, penalty then objective: exchanged back", {{0, 1}, {1, 0}, 0.5}, {0.7, 0.2}, {1, 2}, 2},
      {"n=2, penalty twice: ends after n sweeps", {{0, 1}, {1, 0}, 0.5}, {0.7, 0.7}, {2, 1}, 2},
      {"a draw equal to pf picks the penalty", {{0, 1}, {1, 0}, 0.5}, {0.5, 0.5}, {2, 1}, 2},
      {"each pair reads its own draw",
       {{3, 2, 1}, {1, 1, 0}, 0.5},
       {0.9, 0.1, 0.1, 0.9, 0.9, 0.9},
       {3, 1, 2},
       3},
      {"equal nonzero penalties stay under the penalty", {{1, 0}, {2, 2}, 0.5}, {0.9}, {1, 2}, 1},
      {"equal nonzero penalties still let the draw choose", {{1, 0}, {2, 2}, 0.5}, {0.1, 0.9}, {2, 1}, 2},
      {"a NaN penalty never exchanges under the penalty", {{1, 0}, {nan, 0}, 0.5}, {0.9}, {1, 2}, 1},
      {"a NaN penalty lets the draw choose", {{1, 0}, {nan, 0}, 0.5}, {0.1, 0.9}, {2, 1}, 2},
      {"a NaN objective never exchanges", {{nan, 2, 1}, {0, 0, 0}, 0.5}, {0.3, 0.3, 0.3, 0.3}, {1, 3, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Host host;
    host.scriptDraws(c.draws);
    const int n = static_cast<int>(c.population.f.size());
    const CallResult r = rank(host, c.population);
    EXPECT_EQ(rankingOf(r, n), c.ranking);
    EXPECT_EQ(r.randCounts.size(), static_cast<std::size_t>(c.sweeps));  // and so every draw was used
  }
}

// Draws lie in [0, 1), so with pf of 1 or more every draw is below it and the objective decides.
// With pf at or below 0, or NaN, no draw is below it, and the penalty decides unless both
// penalties are 0.
TEST(Penrank, DrawIndependentCriteriaGiveStableOrders) {
  struct Case {
    const char* label;
    Population population;
    std::vector<double> ranking;
    int sweeps;
  };
  // For pf = 0, rows 2 and 3 have penalty 0 and come first, by objective. Rows 1 and 4 share
  // penalty 1 and keep their input order although row 4 has the lower objective; row 5 is last
  // with penalty 2. One sweep gets there and a second finds nothing to exchange.
  const Case cases[] = {
      {"all penalties 0, -0 included", {{3, 1, 2, 1}, {0, -0.0, 0, -0.0}, 0.3}, {2, 4, 3, 1}, 3},
      {"pf = 1", {{3, 1, 2, 1}, {5, 1, 0, 2}, 1.0}, {2, 4, 3, 1}, 3},
      {"pf > 1", {{3, 1, 2, 1}, {5, 1, 0, 2}, 2.0}, {2, 4, 3, 1}, 3},
      {"pf = 0", {{3, 1, 2, 1, 0}, {1, 0, 0, 1, 2}, 0.0}, {2, 3, 1, 4, 5}, 2},
      {"pf < 0", {{3, 1, 2, 1, 0}, {1, 0, 0, 1, 2}, -1.0}, {2, 3, 1, 4, 5}, 2},
      {"pf NaN", {{3, 1, 2, 1, 0}, {1, 0, 0, 1, 2}, nan}, {2, 3, 1, 4, 5}, 2},
      {"already in order: one sweep", {{1, 2, 3}, {0, 0, 0}, 0.45}, {1, 2, 3}, 1},
      {"reversed: n sweeps", {{4, 3, 2, 1}, {0, 0, 0, 0}, 0.45}, {4, 3, 2, 1}, 4},
      {"one candidate: one draw call for no draws", {{7}, {3}, 0.45}, {1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The same ranking and sweep count under three seeds shows that neither depends on the draws.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      Host host;
      host.seed(seed);
      const CallResult r = rank(host, c.population);
      EXPECT_EQ(rankingOf(r, static_cast<int>(c.ranking.size())), c.ranking);
      EXPECT_EQ(r.randCounts.size(), static_cast<std::size_t>(c.sweeps));
    }
  }
}

// Where the draws do not matter, the ranking is the stable sort by
// (penalty, objective among the feasible); checked on random populations with
// many ties, up to the size where n sweeps are just enough.
TEST(Penrank, DrawIndependentRankingsMatchAStableSort) {
  // The standard fixes the output of mt19937 but not that of the distributions, so populations may
  // differ between standard libraries. The expected ranking is therefore computed from each
  // population, not written down.
  std::mt19937 generator(11);
  std::uniform_int_distribution<int> value(0, 5);
  Host host;
  host.seed(5);
  for (int trial = 0; trial < 60; ++trial) {
    // Sizes run from 1 to 30, twice. As 30 is even, an even trial gives an odd n with pf 0, and an
    // odd trial an even n with pf 1.
    const int n = 1 + trial % 30;
    const double pf = trial % 2 == 0 ? 0.0 : 1.0;
    Population p{{}, {}, pf};
    for (int a = 0; a < n; ++a) {
      p.f.push_back(value(generator));
      p.phi.push_back(std::max(0, value(generator) - 2));  // about half feasible
    }
    std::vector<double> expected(static_cast<std::size_t>(n));
    std::iota(expected.begin(), expected.end(), 1.0);
    // The entries are row numbers from 1, held as doubles, hence the - 1 when indexing. Both
    // comparisons are strict, so tied rows count as equivalent and stable_sort keeps their input
    // order, just as penrank must not exchange equal neighbours.
    std::stable_sort(expected.begin(), expected.end(), [&](double x, double y) {
      const double fa = p.f[static_cast<std::size_t>(x) - 1], fb = p.f[static_cast<std::size_t>(y) - 1];
      const double pa = p.phi[static_cast<std::size_t>(x) - 1], pb = p.phi[static_cast<std::size_t>(y) - 1];
      if (pf >= 1.0 || (pa == 0.0 && pb == 0.0)) return fa < fb;
      return pa < pb;
    });
    SCOPED_TRACE("trial " + std::to_string(trial));
    const CallResult r = rank(host, p);
    EXPECT_EQ(rankingOf(r, n), expected);
    EXPECT_GE(r.randCounts.size(), 1u);
    EXPECT_LE(r.randCounts.size(), static_cast<std::size_t>(n));
  }
}

// With pf 0.45 the criterion for a pair can change from sweep to sweep, so no fixed order can be
// expected and the exchanges need not die out. What must hold is that each row number from 1 to n
// appears once and that at most n sweeps run.
TEST(Penrank, RandomDrawsAlwaysGiveAPermutationWithinNSweeps) {
  std::mt19937 generator(3);
  std::normal_distribution<double> normal;
  Host host;
  host.seed(9);
  for (int n : {2, 3, 10, 50}) {
    for (int trial = 0; trial < 5; ++trial) {
      Population p{{}, {}, 0.45};
      for (int a = 0; a < n; ++a) {
        p.f.push_back(normal(generator));
        p.phi.push_back(std::max(0.0, normal(generator)));
      }
      SCOPED_TRACE("n = " + std::to_string(n));
      const CallResult r = rank(host, p);
      std::vector<double> sorted = rankingOf(r, n);
      std::sort(sorted.begin(), sorted.end());
      std::vector<double> identity(static_cast<std::size_t>(n));
      std::iota(identity.begin(), identity.end(), 1.0);
      EXPECT_EQ(sorted, identity);
      EXPECT_GE(r.randCounts.size(), 1u);
      EXPECT_LE(r.randCounts.size(), static_cast<std::size_t>(n));
    }
  }
}

TEST(Penrank, ShapesAndTheZeroSizeBlock) {
  struct Case {
    const char* label;
    Array f;
    Array phi;
    std::vector<double> ranking;
    std::vector<int> randCounts;
  };
  // Rows of f are the candidates, so the row 5, 1, 3 is a single one. Values fill a matrix column
  // by column: the 3 by 2 case has 3, 2, 1 as its first column, and the zeros of the second must
  // not affect the ranking. phi may be a row, as only its number of values matters.
  Case cases[] = {
      {"no rows: the empty column, no draws", standin::empty(0, 1), standin::empty(0, 0), {}, {}},
      {"no rows, several columns", standin::empty(0, 4), standin::scalar(1), {}, {}},
      {"a row is one candidate", standin::row({5, 1, 3}), standin::scalar(1), {1}, {0}},
      {"a matrix is ranked by its first column",
       standin::matrix(3, 2, {3, 2, 1, 0, 0, 0}),
       standin::row({0, 0, 0}),
       {3, 2, 1},
       {2, 2, 2}},
  };
  for (const Case& c : cases) {
    // A null pointer for a block of size 0 is not a failed allocation. The single candidate needs
    // 0 draws, and must still be ranked after one rand request for 0 values.
    for (bool zeroSizeNull : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (zeroSizeNull ? ", 0-size blocks are null" : ""));
      Host host;
      host.setZeroSizeAllocationsNull(zeroSizeNull);
      Array pf = standin::scalar(1.0);
      const CallResult r = host.call(penrankPlugin(), 1, {c.f.get(), c.phi.get(), pf.get()});
      EXPECT_EQ(rankingOf(r, static_cast<int>(c.ranking.size())), c.ranking);
      EXPECT_EQ(r.randCounts, c.randCounts);
    }
  }
}

// A reversed population ranked by objective takes n sweeps; Ctrl-C ends it
// before the next sweep, leaving nothing behind.
TEST(Penrank, CtrlCEndsTheSweepsCleanly) {
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    Population p;
    // Objectives run from 300 down to 1 with no penalties, which takes 300 sweeps, so the
    // interrupt comes long before the ranking could finish by itself.
    for (int i = 0; i < 300; ++i) {
      p.f.push_back(300 - i);
      p.phi.push_back(0);
    }
    p.pf = 0.45;
    Host host;
    host.setUnwinding(how);
    // penrank is expected to poll once before the draws of each sweep. The fifth poll then reports
    // the interrupt after four rand requests; polling after the draws would make it five.
    host.interruptAfterPolls(5);
    const CallResult r = rank(host, p);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorId, "penrank:interrupted");
    EXPECT_EQ(r.errorMessage, "penrank: interrupted");
    EXPECT_EQ(r.randCounts.size(), 4u);  // four sweeps drew before the fifth asked
    EXPECT_TRUE(r.clean());
  }
}

TEST(Penrank, RefusesWhatItCannotRead) {
  const std::string usage = "penrank: usage: I = penrank(f,phi,pf) ;";
  const std::string badF = "penrank: f must be a real, full double array";
  const std::string badPhi = "penrank: phi must be a real, full double array";
  auto col = [](std::vector<double> v) { return standin::matrix(static_cast<int>(v.size()), 1, v); };
  auto pf = [] { return standin::scalar(0.45); };
  struct Case {
    const char* label;
    std::vector<Array> args;
    std::string message;
  };
  // Messages are compared in full, down to the sizes they quote: three rows of f against two
  // values of phi must read "at least 3" and "got 2".
  Case cases[] = {
      {"no arguments", arrays(), usage},
      {"two arguments", arrays(col({1, 2}), col({0, 0})), usage},
      {"four arguments", arrays(col({1, 2}), col({0, 0}), pf(), pf()), usage},
      {"sparse f", arrays(standin::sparseMatrix(2, 1, {1}), col({0, 0}), pf()), badF},
      {"complex f", arrays(standin::complexMatrix(2, 1), col({0, 0}), pf()), badF},
      {"single f", arrays(standin::ofKind(standin::Kind::Single, 2, 1), col({0, 0}), pf()), badF},
      {"char f", arrays(standin::charMatrix(2, 1, "ab"), col({0, 0}), pf()), badF},
      {"int32 phi", arrays(col({1, 2}), standin::ofKind(standin::Kind::Int32, 2, 1), pf()), badPhi},
      {"logical phi", arrays(col({1, 2}), standin::ofKind(standin::Kind::Logical, 2, 1), pf()), badPhi},
      {"cell pf", arrays(col({1, 2}), col({0, 0}), standin::ofKind(standin::Kind::Cell, 1, 1)),
       "penrank: pf must be a real, full double value"},
      {"short phi", arrays(col({1, 2, 3}), standin::row({0, 0}), pf()),
       "penrank: phi must hold at least 3 values, one per row of f (got 2)"},
      {"f with rows but no columns", arrays(standin::empty(3, 0), col({0, 0, 0}), pf()),
       "penrank: f must have at least one column (got 3x0)"},
      {"empty pf", arrays(col({1, 2}), col({0, 0}), standin::empty(0, 0)), "penrank: pf must not be empty"},
  };
  for (const Case& c : cases) {
    for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
      SCOPED_TRACE(std::string(c.label) + (how == Unwinding::LongJump ? ", long jump" : ""));
      Host host;
      host.setUnwinding(how);
      const CallResult r = host.call(penrankPlugin(), 1, argList(c.args));
      EXPECT_TRUE(r.failed);
      // A wrong number of arguments gives the usage text with an empty identifier; the other
      // refusals carry penrank:badArgument.
      EXPECT_EQ(r.errorId, c.message == usage ? "" : "penrank:badArgument");
      EXPECT_EQ(r.errorMessage, c.message);
      // Arguments are checked before the first request, so a refused call uses up none of the
      // host's random numbers.
      EXPECT_TRUE(r.randCounts.empty());
      EXPECT_TRUE(r.clean());
    }
  }
}

TEST(Penrank, NoDrawBlockEndsTheCallCleanly) {
  for (Unwinding how : {Unwinding::Exception, Unwinding::LongJump}) {
    Host host;
    host.setUnwinding(how);
    // The draw block must be obtained before rand is called, so a failed allocation leaves
    // randCounts empty. The error text is the host's own, from mxCalloc.
    host.setAllocationsFail(true);
    const CallResult r = rank(host, {{3, 2, 1}, {0, 0, 0}, 0.45});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errorMessage, "penrank: fault: memory allocation error in mxCalloc");
    EXPECT_TRUE(r.randCounts.empty());
    EXPECT_TRUE(r.clean());
  }
}

}  // namespace
