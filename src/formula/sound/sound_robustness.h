// The robustness of a formula of the sound dialect over a complete trace of
// steps 1..N, with the dialect's absolute windows (sound_formula.h) and the
// same minimum and maximum as the signal temporal logic dialect:
//   [i,lo,hi]     min(v[i] - lo, hi - v[i]); v[i] - lo without an upper
//                 limit; a NaN v[i] may stand for any value, and the checker
//                 bounds the robustness over all of them
//   !f, f&g, f|g, f~g   -r_f, min, max, max(-r_f, r_g), at the same step
//   Xf            r_f(s+1); -inf at step N
//   F{a,b}f       max of r_f(t), t in W(s) = [max(s,a), min(b,N)]; -inf if empty
//   G{a,b}f       min of r_f(t), t in W(s); +inf if empty
//   f U{a,b} g    max over t in W(s) of min(r_g(t), min of r_f(u), s <= u < t); -inf if empty
//   I{k}f         r_f(k) when k <= N; -inf when k > N
// Values are keys (formula/stl/robustness_key.h): at a robustness of 0 the
// key also says whether the proposition holds, so the robustness's Boolean
// value is the formula's two-valued verdict.
#pragma once

#include <vector>

#include "formula/sound/sound_formula.h"
#include "formula/stl/robustness_key.h"

namespace sound {

// The key of atomic proposition `node` for the value `x`, which is not NaN.
stl::Key propositionKey(const FormulaNode& node, double x);

// The last step the formula's value at step 1 reads; kNoEnd when it reads
// to the end of the trace. Stopping the trace there gives the same value as
// any longer trace.
int horizonStep(const Formula& formula);

// atomKeys[position][s - 1]: the key of atomic node `position` at step s,
// for s = 1..steps (empty for the other nodes). Returns the key at step 1.
stl::Key robustnessKey(const Formula& formula, const std::vector<std::vector<stl::Key>>& atomKeys, int steps);

}  // namespace sound
