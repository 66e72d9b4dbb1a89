/*
 * Finds which derivatives depend on which states by setting one state at a time to NaN and seeing
 * where the NaN arrives, then sorts the columns into groups that can be perturbed together. The
 * grouping works on the pattern alone, so a dependency missing from the pattern would put columns
 * together that disturb each other's rows.
 */
#include "solver/jacobian_pattern.h"

#include <nvector/nvector_serial.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "solver/sundials_handles.h"

namespace solver {

JacobianPattern probeJacobianPattern(const models::Model& model, const double* params, const double* state) {
  const auto n = static_cast<std::size_t>(model.stateCount);
  std::vector<double> probe(state, state + n), base(n), slope(n);
  const Context context = makeContext();
  // These vectors wrap the arrays without copying, so a write to probe[j] is what the model reads
  // in y.
  const Vector y(N_VMake_Serial(model.stateCount, probe.data(), context.get()));
  const Vector baseSlope(N_VMake_Serial(model.stateCount, base.data(), context.get()));
  const Vector probedSlope(N_VMake_Serial(model.stateCount, slope.data(), context.get()));
  if (!y || !baseSlope || !probedSlope) throw std::runtime_error("probeJacobianPattern: no solver vectors");
  auto* const userData = const_cast<double*>(params);
  if (model.rhs(0.0, y.get(), baseSlope.get(), userData) != 0) {
    throw std::runtime_error("probeJacobianPattern: the right-hand side of " + model.name + " fails at the state");
  }
  JacobianPattern pattern;
  pattern.rowsOfColumn.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    probe[j] = std::numeric_limits<double>::quiet_NaN();
    const bool failed = model.rhs(0.0, y.get(), probedSlope.get(), userData) != 0;
    probe[j] = state[j];
    for (std::size_t i = 0; i < n; ++i) {
      // In doubt the entry is kept: a failed call marks the whole column, since its output tells
      // nothing. An extra entry can only cost more groups.
      if (failed || !std::isfinite(base[i]) || std::isnan(slope[i])) {
        pattern.rowsOfColumn[j].push_back(static_cast<int>(i));
      }
    }
  }
  return pattern;
}

std::vector<std::vector<int>> independentColumnGroups(const JacobianPattern& pattern, int rowCount) {
  // Rounds up to whole 64-bit words: 64 rows take one word, 70 take two.
  const std::size_t words = (static_cast<std::size_t>(rowCount) + 63) / 64;
  std::vector<std::vector<int>> groups;
  std::vector<std::vector<std::uint64_t>> rowsTaken;
  for (std::size_t j = 0; j < pattern.rowsOfColumn.size(); ++j) {
    std::vector<std::uint64_t> rows(words, 0);
    for (int i : pattern.rowsOfColumn[j]) rows[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1} << (i % 64);
    std::size_t g = 0;
    // For columns with rows {0,1}, {1,2} and {2}, column 1 clashes with column 0 and opens a
    // second group, while column 2 fits the first, giving {0,2} and {1}.
    for (; g < groups.size(); ++g) {
      bool shared = false;
      for (std::size_t w = 0; w < words && !shared; ++w) shared = (rowsTaken[g][w] & rows[w]) != 0;
      if (!shared) break;
    }
    if (g == groups.size()) {
      groups.emplace_back();
      rowsTaken.emplace_back(words, 0);
    }
    groups[g].push_back(static_cast<int>(j));
    for (std::size_t w = 0; w < words; ++w) rowsTaken[g][w] |= rows[w];
  }
  return groups;
}

}  // namespace solver
