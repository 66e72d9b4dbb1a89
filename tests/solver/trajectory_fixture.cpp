/*
 * Turns trajectories into bit-exact text fixtures and compares later runs with them. Recording
 * hashes each step after the start and keeps full values for the first and last step only. Doubles
 * travel through the file as hexadecimal bit patterns, so writing and reading round nothing. A
 * comparison finds the first differing step from the hashes, then looks for a differing value in
 * the kept states.
 */
#include "trajectory_fixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace solvertest {
namespace {

// Fixtures depend on this seed: another value gives other parameter sets, and the recorded hashes
// no longer match.
constexpr std::uint32_t perturbationSeed = 20261221u;

std::uint64_t bitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double fromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string hex(std::uint64_t bits) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, bits);
  return text;
}

std::string exact(double value) {
  char text[32];
  // Seventeen significant digits tell any two different finite doubles apart.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The steps whose full values a fixture keeps: the first and the last.
std::vector<int> fullSteps(std::size_t reached) {
  if (reached == 0) return {};
  if (reached == 1) return {1};
  return {1, static_cast<int>(reached)};
}

}  // namespace

std::vector<Values> parameterSets(const Values& defaults) {
  std::mt19937 generator(perturbationSeed);
  std::vector<Values> sets{defaults};
  for (int s = 0; s < perturbedSetCount; ++s) {
    Values p(defaults);
    // The factor lies in [0.5, 1.5): a draw of 2147483648 gives 0.5 + 0.5 = 1. Draws run set by
    // set, so a larger perturbedSetCount leaves the earlier sets unchanged.
    for (double& value : p) value *= 0.5 + static_cast<double>(generator()) / 4294967296.0;
    sets.push_back(p);
  }
  return sets;
}

std::uint64_t bitsHash(const Values& state) {
  std::uint64_t hash = 14695981039346656037ull;
  for (double value : state) {
    const std::uint64_t bits = bitsOf(value);
    for (int byte = 0; byte < 8; ++byte) {
      // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's
      // byte order.
      hash ^= (bits >> (8 * byte)) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

Fixture record(const std::vector<Trajectory>& trajectories) {
  Fixture fixture;
  for (std::size_t set = 0; set < trajectories.size(); ++set) {
    const Trajectory& t = trajectories[set];
    std::vector<std::uint64_t> hashes;
    // Index 0 is the start state and is not hashed, so hashes[k - 1] belongs to step k.
    for (std::size_t k = 1; k < t.size(); ++k) hashes.push_back(bitsHash(t[k]));
    for (int step : fullSteps(hashes.size())) {
      fixture.states[{static_cast<int>(set), step}] = t[static_cast<std::size_t>(step)];
    }
    fixture.hashes.push_back(hashes);
  }
  return fixture;
}

void write(std::ostream& out, const Fixture& fixture, const std::string& title) {
  out << "# " << title << "\n"
      << "# hashes SET COUNT, then the FNV-1a of each step's bits, from step 1\n"
      << "# state SET STEP, then the bits of each value\n";
  for (std::size_t set = 0; set < fixture.hashes.size(); ++set) {
    const auto& hashes = fixture.hashes[set];
    out << "hashes " << set << " " << hashes.size();
    for (std::uint64_t hash : hashes) out << " " << hex(hash);
    out << "\n";
  }
  for (const auto& [where, values] : fixture.states) {
    out << "state " << where.first << " " << where.second;
    for (double value : values) out << " " << hex(bitsOf(value));
    out << "\n";
  }
}

Fixture read(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read fixture " + path);
  Fixture fixture;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    std::size_t set = 0;
    std::size_t count = 0;  // hashes: their number; state: the step
    fields >> kind >> set >> count;
    std::vector<std::uint64_t> words;
    for (std::string word; fields >> word;) words.push_back(std::stoull(word, nullptr, 16));
    // Hash lines must come in set order from 0, since a set's number is its index in the vector.
    const bool wellFormed =
        kind == "hashes" ? set == fixture.hashes.size() && words.size() == count
                         : kind == "state" && !words.empty();
    // A set or step that is not a number stops the extraction before the end of the line, so eof
    // stays unset.
    if (!fields.eof() || !wellFormed) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": malformed line");
    }
    if (kind == "hashes") {
      fixture.hashes.push_back(words);
    } else {
      Values& values = fixture.states[{static_cast<int>(set), static_cast<int>(count)}];
      for (std::uint64_t bits : words) values.push_back(fromBits(bits));
    }
  }
  return fixture;
}

// Returns an empty string when all steps agree. The trajectory must hold at least its start state,
// or size() - 1 wraps around.
std::string firstDifference(const Fixture& fixture, int set, const Trajectory& trajectory) {
  const auto& hashes = fixture.hashes.at(static_cast<std::size_t>(set));
  std::ostringstream report;
  std::size_t k = 1;
  while (k < trajectory.size() && k <= hashes.size() && bitsHash(trajectory[k]) == hashes[k - 1]) {
    ++k;
  }
  const std::size_t reached = trajectory.size() - 1;
  if (k > reached && reached == hashes.size()) return "";
  // One run is a prefix of the other: 3 steps against 5 hashes leave k at 4, past the 3 reached.
  if (k > reached || k > hashes.size()) {
    report << "reached " << reached << " steps, the fixture " << hashes.size();
    return report.str();
  }
  report << "first differing step " << k;
  for (const auto& [where, expected] : fixture.states) {
    const auto step = static_cast<std::size_t>(where.second);
    // Kept states before step k already matched by hash. With states kept at 1 and 100 and a
    // difference at 40, only step 100 is compared.
    if (where.first != set || step < k || step > reached) continue;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Comparing bits tells 0 from -0 and lets a NaN equal itself.
      if (bitsOf(expected[i]) != bitsOf(trajectory[step][i])) {
        report << "; at step " << step << " state " << i + 1 << " is " << exact(trajectory[step][i])
               << ", expected " << exact(expected[i]);
        return report.str();
      }
    }
  }
  return report.str();
}

}  // namespace solvertest
