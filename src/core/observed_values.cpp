/*
 * Evaluates a model's observables at each recorded time, writing directly into one buffer sized
 * beforehand.
 */
#include "core/observed_values.h"

#include <cstddef>

namespace core {

std::vector<double> observedValues(const models::Model& model, const std::vector<double>& trajectory,
                                   const std::vector<double>& times, const double* params) {
  const std::size_t count = model.observableNames.size();
  if (model.observe == nullptr || count == 0) return {};
  const std::size_t n = static_cast<std::size_t>(model.stateCount);
  std::vector<double> values(count * times.size());
  for (std::size_t s = 0; s < times.size(); ++s) {
    // With 3 states and 2 observables, s = 4 reads from trajectory offset 12 and writes at offset
    // 8.
    model.observe(times[s], trajectory.data() + s * n, params, values.data() + s * count);
  }
  return values;
}

}  // namespace core
