#pragma once

#include <vector>

#include "formula/sound/sound_formula.h"

// The sound dialect's meaning written straight from its definitions, with
// no caching and no incremental updates: the verdict of a formula node at
// step s after the steps in `trace` have been seen. With `finalSeen` the
// trace is complete (N = its length) and the answer is the two-valued
// meaning, 1 or 0, unless it rests on a NaN value, which leaves its
// proposition undecided; without it N is unknown and at least the trace's
// length, and steps beyond it are undecided.
namespace reference {

using Trace = std::vector<std::vector<double>>;

int soundVerdict(const sound::Formula& formula, int position, int step, const Trace& trace, bool finalSeen);

}  // namespace reference
