// The one place that turns an integration setting into a Stepper.
#pragma once

#include <string>

#include "core/batch.h"
#include "core/run_loop.h"

namespace core {

// The first failed solve of a run, as the stepper saw it.
struct FailureLog {
  int firstFlag = 0;  // 0 until a solve fails
};

// A stepper over the model for these settings: reads params in place, logs
// the first failed solve in `log`, and lets `stop` end a long solve.
Stepper makeStepper(const RunSettings& settings, const double* params, FailureLog& log,
                    const solver::StopCheck* stop);

}  // namespace core
