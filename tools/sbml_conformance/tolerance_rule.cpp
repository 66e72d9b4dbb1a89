/*
 * Compares a simulated value with the expected one, settling NaN and infinities before any
 * arithmetic is done on them.
 */
#include "tolerance_rule.h"

#include <cmath>

namespace conformance {

bool withinTolerance(double simulated, double expected, double absolute, double relative) {
  if (std::isnan(expected)) return std::isnan(simulated);
  if (std::isinf(expected)) return simulated == expected;
  if (!std::isfinite(simulated)) return false;
  // Expected 2 with absolute 0.001 and relative 0.01 allows a difference of 0.021.
  return std::fabs(simulated - expected) <= absolute + relative * std::fabs(expected);
}

}  // namespace conformance
