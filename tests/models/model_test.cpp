// The compiled-in model, checked from outside against its facts
// (<model>_facts.cpp): rows to the last bit, what every row reads, the zero
// rows, exact pair sums, accumulators, conserved totals, and that time is
// ignored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model_facts.h"

namespace {

using modeltest::ModelFacts;
using modeltest::modelFacts;
using odetest::Point;
using odetest::Values;

// Narrows evaluate to the two-argument shape that probeReads is given, so that the compiled-in
// model and referenceRows can be probed in the same way.
Values modelRows(const Values& x, const Values& p) { return odetest::evaluate(x, p); }

std::vector<Point> points() { return odetest::samplePoints(modelFacts().sampleSeeds); }

// Rows are numbered from 1 in the facts and in the dx labels, so row i sits at index i - 1. i must
// lie between 1 and the size of v, as operator[] does not check it.
double at(const Values& v, int i) { return v[static_cast<std::size_t>(i - 1)]; }

struct Reads {
  std::set<int> states, params;
};

// "x <states> | p <parameters>"
Reads parseReads(const std::string& text) {
  Reads r;
  std::istringstream in(text);
  std::string word;
  // Numbers go to the set whose letter came last, and those before the first letter are dropped.
  // "x 1 3 | p 2" gives states {1, 3} and params {2}.
  std::set<int>* into = nullptr;
  while (in >> word) {
    if (word == "x") {
      into = &r.states;
    } else if (word == "p") {
      into = &r.params;
    } else if (word != "|" && into != nullptr) {
      into->insert(std::stoi(word));
    }
  }
  return r;
}

// Entry k is the value of the k-th reference row, not of row k of the model. Callers must go
// through referenceRows[k].row to find the matching model row.
Values referenceRows(const Values& x, const Values& p) {
  Values v;
  for (const modeltest::ReferenceRow& r : modelFacts().referenceRows) v.push_back(r.formula(x, p));
  return v;
}

TEST(Model, SizesAreTheRegisteredOnes) {
  EXPECT_EQ(chosenModel().stateCount, MODEL_STATES);
  EXPECT_EQ(chosenModel().paramCount, MODEL_PARAMS);
  EXPECT_EQ(chosenModel().name, MODEL_NAME_REGISTERED);
  const ModelFacts& f = modelFacts();
  // An empty designedReads means that the facts give no read table. If there is one it needs an
  // entry for each state, because the read test below indexes it by row.
  if (!f.designedReads.empty()) {
    EXPECT_EQ(f.designedReads.size(), static_cast<std::size_t>(chosenModel().stateCount));
  }
  // Without a reference row the loops over referenceRows would compare nothing and still pass.
  EXPECT_FALSE(f.referenceRows.empty());
}

TEST(Model, ReferenceRowsMatchTheirFormulasToTheLastBit) {
  for (const Point& pt : points()) {
    const Values d = modelRows(pt.x, pt.p);
    for (const modeltest::ReferenceRow& r : modelFacts().referenceRows) {
      const double expected = r.formula(pt.x, pt.p);
      // Floating-point addition is not associative, so a sum grouped in another order can differ
      // in its last bit. Comparing bits shows such a change where a tolerance would hide it.
      EXPECT_TRUE(odetest::sameBits(at(d, r.row), expected)) << "dx" << r.row << ": " << at(d, r.row) << " vs "
                                                             << expected;
    }
  }
}

TEST(Model, EveryRowReadsWhatItsFactsSay) {
  const ModelFacts& f = modelFacts();
  const Point pt = points().front();
  const odetest::ReadSets model = odetest::probeReads(modelRows, pt.x, pt.p);
  const odetest::ReadSets reference = odetest::probeReads(referenceRows, pt.x, pt.p);
  for (std::size_t k = 0; k < f.referenceRows.size(); ++k) {
    // The model's sets are indexed by row and the reference sets by position in the list, hence
    // the two indices.
    const auto row = static_cast<std::size_t>(f.referenceRows[k].row - 1);
    EXPECT_EQ(model.states[row], reference.states[k]) << "dx" << row + 1;
    EXPECT_EQ(model.params[row], reference.params[k]) << "dx" << row + 1;
  }
  std::set<int> statesRead, paramsRead;
  for (int i = 1; i <= chosenModel().stateCount; ++i) {
    const auto row = static_cast<std::size_t>(i - 1);
    statesRead.insert(model.states[row].begin(), model.states[row].end());
    paramsRead.insert(model.params[row].begin(), model.params[row].end());
    // The skip stands after the two inserts on purpose: the parameter count below needs the union
    // over all rows even when there is no read table.
    if (f.designedReads.empty()) continue;
    const Reads designed = parseReads(f.designedReads[row]);
    EXPECT_EQ(model.states[row], designed.states) << "dx" << i;
    EXPECT_EQ(model.params[row], designed.params) << "dx" << i;
  }
  EXPECT_EQ(paramsRead.size(), static_cast<std::size_t>(chosenModel().paramCount));  // every parameter is read
  if (!f.designedReads.empty()) {
    // The comparison works both ways: a state that is no longer read fails, and so does a listed
    // one that some row has begun to read.
    std::set<int> unread;
    for (int i = 1; i <= chosenModel().stateCount; ++i) {
      if (statesRead.count(i) == 0) unread.insert(i);
    }
    EXPECT_EQ(unread, f.readByNoRow);
  }
  for (int i : f.zeroRows) {
    const auto row = static_cast<std::size_t>(i - 1);
    EXPECT_TRUE(model.states[row].empty() && model.params[row].empty()) << "dx" << i;
  }
}

TEST(Model, ZeroRowsStayZeroForAnyInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const auto n = static_cast<std::size_t>(chosenModel().stateCount);
  // NaN survives multiplication by zero, and so does infinity as NaN. A row that merely multiplies
  // its terms by 0 would therefore show up here.
  const Values specials[] = {Values(n, NAN), Values(n, inf), Values(n, -1.0), Values(n, 0.0)};
  for (const Values& x : specials) {
    const Values d = modelRows(x, Values(static_cast<std::size_t>(chosenModel().paramCount), NAN));
    for (int i : modelFacts().zeroRows) EXPECT_EQ(at(d, i), 0.0) << "dx" << i;
  }
}

TEST(Model, PairedRowsAreExactlyOppositeOrEqual) {
  for (const Point& pt : points()) {
    const Values d = modelRows(pt.x, pt.p);
    for (const auto& [a, b] : modelFacts().oppositeRows) {
      // For finite values the sum is exactly zero only if one is the exact negative of the other.
      // An infinite or NaN pair fails too, since its sum is not 0.
      EXPECT_EQ(at(d, a) + at(d, b), 0.0) << "dx" << a << " + dx" << b;
    }
    for (const auto& [a, b] : modelFacts().equalRows) {
      EXPECT_TRUE(odetest::sameBits(at(d, a), at(d, b))) << "dx" << a << " = dx" << b;
    }
  }
}

// A sum of first-order terms k xi doubles exactly when every state does.
TEST(Model, AccumulatorsAreSumsOfFirstOrderTerms) {
  for (const Point& pt : points()) {
    Values doubled(pt.x);
    // Doubling changes only the exponent, so short of overflow or underflow it adds no rounding. A
    // product of two states would grow fourfold and a constant term not at all.
    for (double& v : doubled) v *= 2;
    const Values d = modelRows(pt.x, pt.p);
    const Values d2 = modelRows(doubled, pt.p);
    for (int i : modelFacts().accumulators) {
      EXPECT_TRUE(odetest::sameBits(at(d2, i), 2 * at(d, i))) << "dx" << i;
      // A row stuck at 0 would pass the doubling check, so the sum must also be positive.
      EXPECT_GT(at(d, i), 0.0) << "dx" << i;
    }
  }
}

// Every conversion stands in both rows with opposite signs: the weighted sums
// of derivatives vanish up to rounding.
TEST(Model, ConversionsKeepTheTotals) {
  for (const Point& pt : points()) {
    const Values d = modelRows(pt.x, pt.p);
    for (const odetest::Law& law : modelFacts().conservationLaws) {
      double magnitude = 0;
      const double rate = odetest::totalRate(law, d, &magnitude);
      // The bound scales with the magnitude that totalRate reports; if that is 0, the rate must be
      // exactly 0.
      EXPECT_LE(std::fabs(rate), 1e-12 * magnitude) << law.name;
    }
  }
}

TEST(Model, IgnoresTimeAndAlwaysAnswersZero) {
  struct Case {
    std::string what;
    Values x, p;
  };
  const Point pt = points().front();
  std::vector<Case> cases = {{"random", pt.x, pt.p},
                             {"all states 0", Values(static_cast<std::size_t>(chosenModel().stateCount), 0.0), pt.p}};
  for (const modeltest::NonFinitePoint& q : modelFacts().nonFinitePoints) {
    cases.push_back({"non-finite dx" + std::to_string(q.row), q.x, q.p});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at -1 so that a result that is never written cannot pass for 0.
    int result = -1;
    const Values atZero = odetest::evaluate(c.x, c.p, 0.0, &result);
    EXPECT_EQ(result, 0);
    for (double t : {1.0, -7.5, 1e9, static_cast<double>(NAN)}) {
      result = -1;
      const Values later = odetest::evaluate(c.x, c.p, t, &result);
      EXPECT_EQ(result, 0);
      for (std::size_t i = 0; i < later.size(); ++i) EXPECT_TRUE(odetest::sameBits(later[i], atZero[i]));
    }
  }
  // Confirms that these points do give NaN in their row, so the time loop above has compared NaN
  // values, which only a bitwise comparison can match.
  for (const modeltest::NonFinitePoint& q : modelFacts().nonFinitePoints) {
    EXPECT_TRUE(std::isnan(at(odetest::evaluate(q.x, q.p), q.row))) << "dx" << q.row;
  }
  // No term without a state: with every state 0 nothing moves.
  for (double v : odetest::evaluate(Values(static_cast<std::size_t>(chosenModel().stateCount), 0.0), pt.p)) EXPECT_EQ(v, 0.0);
}

}  // namespace
