// Shared by the model tests: evaluating odefun on plain vectors, finding what
// each derivative reads, the default data, and a reference integration.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "models/chosen_model.h"

namespace odetest {

using Values = std::vector<double>;
using Rhs = std::function<Values(const Values& x, const Values& p)>;

// odefun at (t, x, p); result receives what it returned.
Values evaluate(const Values& x, const Values& p, double t = 0.0, int* result = nullptr);

// What each derivative reads: row i's set holds the 1-based states (or
// parameters) whose NaN turns derivative i into NaN, at the point (x, p).
struct ReadSets {
  std::vector<std::set<int>> states;
  std::vector<std::set<int>> params;
};
ReadSets probeReads(const Rhs& rhs, const Values& x, const Values& p);

// Values spread over several decades, from a fixed seed.
Values spread(std::size_t count, std::mt19937& generator, double low = 1e-3, double high = 1e2);

// A state and a parameter vector of the compiled-in model's sizes.
struct Point {
  Values x, p;
};
// One random point, spread over several decades, per seed.
std::vector<Point> samplePoints(const std::vector<unsigned>& seeds);

inline bool sameBits(double a, double b) {
  std::uint64_t ua = 0, ub = 0;
  std::memcpy(&ua, &a, sizeof a);
  std::memcpy(&ub, &b, sizeof b);
  return ua == ub;
}

// One continuous integration of odefun from start over steps output times
// dt, 2 dt, ..., with the given tolerances; row k is the state at k dt.
std::vector<Values> continuousRun(const Values& start, const Values& params, double dt, int steps,
                                  double relativeTolerance, double absoluteTolerance);

// A weighted sum of states that the model keeps constant.
struct Law {
  std::string name;
  std::vector<std::pair<int, double>> terms;  // 1-based state, weight
};
double total(const Law& law, const Values& x);
// The same weighted sum of derivatives, and the sum of its terms' magnitudes.
double totalRate(const Law& law, const Values& dxdt, double* magnitude);

}  // namespace odetest
