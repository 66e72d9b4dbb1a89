// The runner's CSV output: one row per parameter set, formatted on its own so
// that rows made on different ranks concatenate into the single-process file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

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

// What the rows of some sets tell the run's warnings: how many of the sets
// each warning concerns, and the first set whose derived parameters were
// given other values, with its warning.
struct SetTallies {
  long long setsWithFailedSteps = 0;
  long long refusedSets = 0;
  long long setsReadingNan = 0;
  long long setsWithReplacedParams = 0;
  std::size_t firstReplacedSet = 0;  // 1-based, as the rows show it
  std::string firstReplacedWarning;
  // Adds the tallies of sets that come after these in the input.
  void addLater(const SetTallies& later);
};

// The rows of consecutive sets of a run (one rank's chunk, or all of them).
struct ChunkRows {
  std::string verdicts;
  std::string status;  // empty without a status file
  std::size_t setCount = 0;
  SetTallies tallies;
};

// The rows of `sets` (indices into the input) from their results.
ChunkRows formatRows(const std::vector<std::size_t>& sets, const std::vector<core::SetResult>& results,
                     bool withStatus, bool withRobustness);

// A CSV field: quoted, with inner quotes doubled, and line breaks as spaces
// so that every record stays on one line.
std::string quotedField(const std::string& text);

}  // namespace runner
