// How a formula text is read, in words a modeller can check: the tree with
// explicit parentheses, bounds and windows, and what the reading ignores or
// why it refuses the text.
#pragma once

#include <optional>
#include <string>

#include "formula/dialects/dialect.h"
#include "formula/state_names.h"

// Lines ending in '\n'. The first line is "<dialect> dialect reads: <text>"
// (the formula fully parenthesised) or "<dialect> dialect refuses the text:
// <reason>"; then one line per node, indented by depth, with its meaning;
// then, for the specified dialect, one "ignored:" line per piece of text its
// parser reads past.
// With `names`, propositions may name their states. With `stepLength`, the
// stl dialect reads its intervals for a run of that step length, as the run
// would (an interval that is not a multiple of it is refused); without one,
// in whole time units.
std::string describeFormula(const std::string& text, Dialect dialect, const StateNames* names = nullptr,
                            std::optional<double> stepLength = std::nullopt);
