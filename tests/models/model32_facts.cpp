// The 32-state model's facts: every row written out term by term, the
// exact pair sums, the zero rows, and a Michaelis-Menten term at 0/0.
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model_facts.h"

namespace {

using modeltest::Values;

// The model's table, row by row: products left to right, sums left to right.
Values tableRows(const Values& state, const Values& param) {
  const auto x = [&](int i) { return state[static_cast<std::size_t>(i - 1)]; };
  const auto p = [&](int j) { return param[static_cast<std::size_t>(j - 1)]; };
  // MM(k, E, S, K) = ((k E) S) / (S + K)
  const auto MM = [](double k, double E, double S, double K) { return ((k * E) * S) / (S + K); };
  // Position in this list is the row number, so the constant rows keep their 0 as placeholders.
  // Partner rows such as 7 and 8 list the same terms in the same order with flipped signs.
  // Rounding to nearest treats both signs alike, so each partial sum is the exact negative of its
  // partner's.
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
// Constant, yet still read by other rows: x13 drives row 11, x30 row 28, x31 row 18 and x32 row
// 14.
const int zeroRows[] = {13, 30, 31, 32};

// Computes the whole table and keeps one entry, so going through all 32 rows at one point
// evaluates the table 32 times.
double row(int i, const Values& x, const Values& p) { return tableRows(x, p)[static_cast<std::size_t>(i - 1)]; }

// ReferenceRow holds a plain function pointer, which cannot carry a row number. Making the number
// a template argument gives each row a function of its own.
template <int i>
double tableRow(const Values& x, const Values& p) {
  return row(i, x, p);
}

// The sequence counts from 0 and rows from 1, hence the + 1: 0 to 31 expand to {1, tableRow<1>} up
// to {32, tableRow<32>}.
template <int... rows>
std::vector<modeltest::ReferenceRow> everyRow(std::integer_sequence<int, rows...>) {
  return {modeltest::ReferenceRow{rows + 1, tableRow<rows + 1>}...};
}

}  // namespace

const modeltest::ModelFacts& modeltest::modelFacts() {
  static const ModelFacts facts = [] {
    ModelFacts f;
    f.sampleSeeds = {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u};
    // 32 has to equal the number of entries in tableRows; a larger count would index past the end
    // of its result.
    f.referenceRows = everyRow(std::make_integer_sequence<int, 32>());
    f.zeroRows.assign(std::begin(zeroRows), std::end(zeroRows));
    f.oppositeRows.assign(std::begin(oppositePairs), std::end(oppositePairs));
    f.equalRows = {{1, 3}, {2, 5}};
    // Opposite derivatives mean a constant sum, so each pair also yields a law: {1, 4} becomes "x1
    // + x4" with both weights 1.
    for (const auto& [a, b] : oppositePairs) {
      f.conservationLaws.push_back({"x" + std::to_string(a) + " + x" + std::to_string(b), {{a, 1.0}, {b, 1.0}}});
    }
    // x7 = 0 and its constant p6 = 0: the rate of the first term is 0/0.
    const odetest::Point point = odetest::samplePoints({1u}).front();
    // Only x7 and p6 change, at indices 6 and 5. The first term of row 7 becomes (p5 * x4 * 0) /
    // (0 + 0), which is NaN, and the NaN carries through the rest of the sum.
    NonFinitePoint stalled{point.x, point.p, 7};
    stalled.x[6] = 0;
    stalled.p[5] = 0;
    f.nonFinitePoints.push_back(stalled);
    return f;
  }();
  return facts;
}
