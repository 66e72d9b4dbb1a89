// The runner's CSV output: one row per parameter set, formatted on its own so
// that rows made on different ranks concatenate into the single-process file.
#pragma once

#include <cstddef>
#include <string>

#include "core/batch.h"

namespace runner {

// "set,f1,...,fn\n"
std::string verdictHeader(std::size_t formulaCount);
// "set,steps_simulated,...,d1,...,dn,refused,first_failure,refusal\n"
// With robustness, r1..rn follow d1..dn (results made with RunSettings::robustness).
std::string statusHeader(std::size_t formulaCount, bool withRobustness = false);

// setIndex is 0-based; the row shows it 1-based.
void appendVerdictRow(std::string& out, std::size_t setIndex, const core::SetResult& result);
// The first-failure fields are empty when no step failed.
void appendStatusRow(std::string& out, std::size_t setIndex, const core::SetResult& result,
                     bool withRobustness = false);

// A CSV field: quoted, with inner quotes doubled, and line breaks as spaces
// so that every record stays on one line.
std::string quotedField(const std::string& text);

}  // namespace runner
