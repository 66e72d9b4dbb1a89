/*
 * Steps a model forward from a start state, feeding each new state back in as the next step's
 * start, and collects the states until the count is reached or a solve fails.
 */
#include "trajectory.h"

#include <cstddef>

#include "solver/fresh_step.h"

namespace support {

std::vector<std::vector<double>> simulateSteps(const models::Model& model, const std::vector<double>& start,
                                               const std::vector<double>& params, double dt, int steps,
                                               solver::LinearAlgebra algebra) {
  const auto n = static_cast<std::ptrdiff_t>(start.size());
  std::vector<std::vector<double>> states{start};
  // Room for two states of n values each; the second half is the state after the step. With n = 3,
  // elements 3 to 5 become the next row.
  std::vector<double> record(2 * start.size());
  solver::FreshStepper step(model, params.data(), dt, nullptr, solver::LibraryReports::toStandardError, algebra);
  for (int k = 1; k <= steps; ++k) {
    if (!step(states.back().data(), record.data())) break;
    states.emplace_back(record.begin() + n, record.end());
  }
  return states;
}

}  // namespace support
