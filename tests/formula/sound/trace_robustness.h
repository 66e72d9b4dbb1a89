#pragma once

#include <vector>

#include "formula/sound/sound_formula.h"
#include "formula/stl/robustness_key.h"

// The robustness of a sound-dialect formula node at step s of a complete
// trace (N = its length), written straight from the definitions in
// sound_robustness.h: every window scanned, nothing cached. A NaN value may
// stand for any value, so the answer is the least and the greatest
// robustness over all of them (equal when none matters).
namespace reference {

stl::Bounds soundRobustness(const sound::Formula& formula, int position, int step,
                            const std::vector<std::vector<double>>& trace);

}  // namespace reference
