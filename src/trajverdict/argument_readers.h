// Readers for the inputs trajverdict and trajverdict_batch share. Each
// refuses a bad input through host::fail with "<function>:<reason>" and a
// text that names the argument and what was expected.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/batch.h"
#include "host/array_view.h"

namespace arguments {

// The values of a real full double array of at least `least` (or, with
// `exactly`, exactly `least`) values.
const double* readValues(const char* function, host::ArrayView a, const char* name, const char* reason,
                         std::size_t least, bool exactly);

// Refuses the first non-finite value among count, naming its position.
void requireFinite(const char* function, const double* values, std::size_t count, const char* name,
                   const char* reason);

double readScalar(const char* function, host::ArrayView a, const char* name, const char* reason);

// nsteps, truncated toward zero; nsteps + 2 fits an int. An `extended`
// call (options, details, batch) meets the step-count rule of every
// extension instead (core/request_rules.h).
int readSteps(const char* function, host::ArrayView a, bool extended);

// Refuses a request that breaks one of the rules every call with options
// meets (core/request_rules.h): "<function>:badSteps" for nsteps,
// "<function>:badStepLength" for dt, with the rule's message.
void requireRequestRules(const char* function, const core::RunSettings& settings);

// The formula texts of a cell array, in cell order, every character kept.
std::vector<std::string> readFormulaTexts(const char* function, host::ArrayView cells);

}  // namespace arguments
