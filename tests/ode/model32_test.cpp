// The 32-state model, checked from outside: every row against its formula
// written out here, what each row reads, the zero rows and the exact pair sums.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model_support.h"

namespace {

using odetest::Values;

// The model's table, row by row: products left to right, sums left to right.
Values tableRows(const Values& state, const Values& param) {
  // x and p take the table's numbering from 1, so the formulas below can be checked against it
  // index by index.
  const auto x = [&](int i) { return state[static_cast<std::size_t>(i - 1)]; };
  const auto p = [&](int j) { return param[static_cast<std::size_t>(j - 1)]; };
  // MM(k, E, S, K) = ((k E) S) / (S + K)
  const auto MM = [](double k, double E, double S, double K) { return ((k * E) * S) / (S + K); };
  // The order of operations is part of the expected value, because rows are compared bit by bit;
  // regrouping a sum here can break the match. Paired rows hold the same terms in the same order
  // with every sign turned, as in -A - B + C and A + B - C. Rounding to nearest is symmetric in
  // sign, so they come out as exact negatives.
  return {
      -(p(1) * x(1) * x(3)) + p(2) * x(4),
      -(p(3) * x(2) * x(5)) + p(4) * x(6),
      -(p(1) * x(1) * x(3)) + p(2) * x(4),
      p(1) * x(1) * x(3) - p(2) * x(4),
      -(p(3) * x(2) * x(5)) + p(4) * x(6),
      p(3) * x(2) * x(5) - p(4) * x(6),
      -MM(p(5), x(4), x(7), p(6)) - MM(p(7), x(6), x(7), p(8)) + MM(p(9), x(10), x(8), p(10)),
      MM(p(5), x(4), x(7), p(6)) + MM(p(7), x(6), x(7), p(8)) - MM(p(9), x(10), x(8), p(10)),
      -MM(p(27), x(21), x(9), p(28)),
      MM(p(27), x(21), x(9), p(28)),
      -MM(p(11), x(8), x(11), p(12)) + MM(p(13), x(13), x(12), p(14)),
      MM(p(11), x(8), x(11), p(12)) - MM(p(13), x(13), x(12), p(14)),
      0,
      -MM(p(15), x(12), x(14), p(16)) + MM(p(45), x(32), x(15), p(46)) + MM(p(35), x(25), x(15), p(36)),
      MM(p(15), x(12), x(14), p(16)) - MM(p(45), x(32), x(15), p(46)) - MM(p(35), x(25), x(15), p(36)),
      -MM(p(43), x(29), x(16), p(44)) + MM(p(47), x(32), x(17), p(48)),
      MM(p(43), x(29), x(16), p(44)) - MM(p(47), x(32), x(17), p(48)),
      -MM(p(17), x(15), x(18), p(18)) - MM(p(19), x(17), x(18), p(20)) + MM(p(21), x(31), x(19), p(22)),
      MM(p(17), x(15), x(18), p(18)) + MM(p(19), x(17), x(18), p(20)) - MM(p(21), x(31), x(19), p(22)),
      -MM(p(23), x(19), x(20), p(24)) + MM(p(25), x(31), x(21), p(26)),
      MM(p(23), x(19), x(20), p(24)) - MM(p(25), x(31), x(21), p(26)),
      -MM(p(29), x(4), x(22), p(30)) - MM(p(31), x(12), x(22), p(32)),
      MM(p(29), x(4), x(22), p(30)) + MM(p(31), x(12), x(22), p(32)),
      -MM(p(33), x(23), x(24), p(34)),
      MM(p(33), x(23), x(24), p(34)),
      -MM(p(37), x(6), x(26), p(38)),
      MM(p(37), x(6), x(26), p(38)),
      -MM(p(39), x(27), x(28), p(40)) + MM(p(41), x(30), x(29), p(42)),
      MM(p(39), x(27), x(28), p(40)) - MM(p(41), x(30), x(29), p(42)),
      0,
      0,
      0,
  };
}

// Pairs whose derivatives are exact negatives of each other.
const std::pair<int, int> oppositePairs[] = {{1, 4},   {3, 4},   {2, 6},   {5, 6},   {7, 8},
                                             {9, 10},  {11, 12}, {14, 15}, {16, 17}, {18, 19},
                                             {20, 21}, {22, 23}, {24, 25}, {26, 27}, {28, 29}};
// The derivatives of these states are 0, yet the states still matter: each stands as the E of an
// MM term in other rows, such as x13 in rows 11 and 12.
const int zeroRows[] = {13, 30, 31, 32};

Values modelRows(const Values& x, const Values& p) { return odetest::evaluate(x, p); }

using odetest::Point;

// Fixed seeds give the same points on each run. The read test and the time test use only the first
// one.
std::vector<Point> points() { return odetest::samplePoints({1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}); }

TEST(Model32, SizesAreThoseOfTheModel) {
  // The tests below write 32 and 48 as plain numbers for loop ends and vector sizes, so they hold
  // only while these two checks do.
  EXPECT_EQ(STATE_COUNT, 32);
  EXPECT_EQ(PARAM_COUNT, 48);
}

TEST(Model32, EveryRowMatchesItsFormulaToTheLastBit) {
  for (const Point& pt : points()) {
    const Values model = modelRows(pt.x, pt.p);
    const Values table = tableRows(pt.x, pt.p);
    for (int i = 1; i <= 32; ++i) {
      EXPECT_TRUE(odetest::sameBits(model[i - 1], table[i - 1]))
          << "dx" << i << ": " << model[i - 1] << " vs " << table[i - 1];
    }
  }
}

TEST(Model32, EachRowReadsExactlyWhatItsFormulaReads) {
  const Point pt = points().front();
  const odetest::ReadSets model = odetest::probeReads(modelRows, pt.x, pt.p);
  // The written-out table is probed at the same point as the model, so the expected sets come from
  // the formulas themselves and need no separate list.
  const odetest::ReadSets table = odetest::probeReads(tableRows, pt.x, pt.p);
  std::set<int> paramsRead;
  for (int i = 1; i <= 32; ++i) {
    EXPECT_EQ(model.states[i - 1], table.states[i - 1]) << "dx" << i;
    EXPECT_EQ(model.params[i - 1], table.params[i - 1]) << "dx" << i;
    paramsRead.insert(model.params[i - 1].begin(), model.params[i - 1].end());
  }
  EXPECT_EQ(paramsRead.size(), 48u);  // p1..p48, each read
  for (int i : zeroRows) {
    EXPECT_TRUE(model.states[i - 1].empty() && model.params[i - 1].empty()) << "dx" << i;
  }
}

TEST(Model32, PairedRowsSumToExactlyZero) {
  for (const Point& pt : points()) {
    const Values d = modelRows(pt.x, pt.p);
    for (const auto& [a, b] : oppositePairs) {
      EXPECT_EQ(d[a - 1] + d[b - 1], 0.0) << "dx" << a << " + dx" << b;
    }
    // The opposite pairs {1, 4} and {3, 4} already make dx1 and dx3 equal in value. The bitwise
    // check is stricter, as it also tells 0.0 from -0.0.
    EXPECT_TRUE(odetest::sameBits(d[0], d[2]));  // dx1 = dx3
    EXPECT_TRUE(odetest::sameBits(d[1], d[4]));  // dx2 = dx5
  }
}

TEST(Model32, ZeroRowsStayZeroForAnyInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const Values specials[] = {Values(32, NAN), Values(32, inf), Values(32, -1.0), Values(32, 0.0)};
  for (const Values& x : specials) {
    // With every parameter NaN, a row that used even one of them in a product or a sum would give
    // NaN, whatever the states are.
    const Values d = modelRows(x, Values(48, NAN));
    for (int i : zeroRows) EXPECT_EQ(d[i - 1], 0.0) << "dx" << i;
  }
}

TEST(Model32, IgnoresTimeAndAlwaysAnswersZero) {
  struct Case {
    const char* what;
    Values x, p;
  };
  // The stalled term is ((p5 x4) x7) / (x7 + p6), which stands in rows 7 and 8. The case shows
  // that a NaN rate still gives the result 0 and is not reported as an error.
  Values stalled = points().front().x;
  stalled[6] = 0;  // x7 = 0 and its constant p6 = 0: the rate is 0/0
  Values stalledParams = points().front().p;
  stalledParams[5] = 0;
  const Case cases[] = {
      {"random", points().front().x, points().front().p},
      {"0/0 in a Michaelis-Menten term", stalled, stalledParams},
      {"all states 0", Values(32, 0.0), points().front().p},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set to -1 before each evaluation, so that a result left unwritten is noticed.
    int result = -1;
    const Values atZero = odetest::evaluate(c.x, c.p, 0.0, &result);
    EXPECT_EQ(result, 0);
    for (double t : {1.0, -7.5, 1e9, static_cast<double>(NAN)}) {
      result = -1;
      const Values later = odetest::evaluate(c.x, c.p, t, &result);
      EXPECT_EQ(result, 0);
      // NaN does not equal itself, so the stalled case could not pass an ordinary comparison of
      // values.
      for (std::size_t i = 0; i < later.size(); ++i) EXPECT_TRUE(odetest::sameBits(later[i], atZero[i]));
    }
  }
  // Index 6 is dx7, which must really be NaN for the stalled case to test anything.
  EXPECT_TRUE(std::isnan(odetest::evaluate(stalled, stalledParams)[6]));
  // Every product holds a state and so becomes 0, and each MM term is 0 / (0 + K), which is 0 as
  // long as K is not. A -0.0 passes as well, since it compares equal to 0.0.
  for (double v : odetest::evaluate(Values(32, 0.0), points().front().p)) EXPECT_EQ(v, 0.0);
}

}  // namespace

// Stands in this unit because it is built from oppositePairs, which has internal linkage. Opposite
// derivatives mean a constant sum, so {1, 4} becomes the law "x1 + x4" with weight 1 on both
// states.
std::vector<odetest::Law> odetest::conservationLaws() {
  std::vector<Law> laws;
  for (const auto& [a, b] : oppositePairs) {
    laws.push_back({"x" + std::to_string(a) + " + x" + std::to_string(b), {{a, 1.0}, {b, 1.0}}});
  }
  return laws;
}
