// The conformance suite's rule for one value: |simulated - expected| <=
// absolute + relative |expected|, NaN matching NaN only and an infinity the
// same infinity only.
#pragma once

namespace conformance {

bool withinTolerance(double simulated, double expected, double absolute, double relative);

}  // namespace conformance
