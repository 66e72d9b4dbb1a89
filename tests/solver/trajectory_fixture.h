// Trajectories of the plug-in's stepwise simulation, recorded bit for bit:
// the default parameters and a fixed set of perturbed ones, 200 steps each.
// A fixture file holds, per set, the number of steps reached, a hash of the
// exact bits of every step's state, and the full values of the first and
// the last step; the generator writes it with the system library and the
// bit-identity test reads it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace solvertest {

using Values = std::vector<double>;
using Trajectory = std::vector<Values>;  // row 0 the start, row k after k steps

constexpr double stepLength = 1.0;
constexpr int stepCount = 200;
constexpr int perturbedSetCount = 20;

// Set 0 is defaults; each further set scales every parameter by its own
// factor in [0.5, 1.5), from the raw output of a fixed-seed mt19937 (the
// same on every platform, unlike the library's distributions).
std::vector<Values> parameterSets(const Values& defaults);

// FNV-1a over the bytes of every value, in order.
std::uint64_t bitsHash(const Values& state);

struct Fixture {
  std::vector<std::vector<std::uint64_t>> hashes;  // [set][k - 1]: after step k
  std::map<std::pair<int, int>, Values> states;    // (set, step): exact values
};

// The fixture of these trajectories, one per parameter set.
Fixture record(const std::vector<Trajectory>& trajectories);

void write(std::ostream& out, const Fixture& fixture, const std::string& title);
// Throws std::runtime_error when the file is missing or malformed.
Fixture read(const std::string& path);

// Empty when trajectory reproduces the fixture's set exactly; otherwise the
// first step that differs and, from the nearest step with full values at or
// after it, the first differing state with both values.
std::string firstDifference(const Fixture& fixture, int set, const Trajectory& trajectory);

}  // namespace solvertest
