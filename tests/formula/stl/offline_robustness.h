// The dialect's definitions (stl_formula.h) evaluated plainly over a whole
// signal: every window scanned sample by sample, nothing carried from one
// sample to the next. The reference the online checker is held to.
#pragma once

#include <vector>

#include "formula/stl/robustness_key.h"
#include "formula/stl/stl_formula.h"

// signal[k] is the state at sample k. A NaN comparison reads as the value
// that makes the formula least (high = false) or greatest (high = true).
// Returns the formula's key at sample 0.
stl::Key offlineKey(const stl::Formula& formula, const std::vector<std::vector<double>>& signal, bool high);

// Both readings: the formula's value, or the range its possible values span.
stl::Bounds offlineBounds(const stl::Formula& formula, const std::vector<std::vector<double>>& signal);
