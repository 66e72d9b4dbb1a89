// The run loop of trajverdict: simulate step by step, feed every undecided
// formula, stop when all are decided or the step bound is reached.
#pragma once

#include <cvodes/cvodes.h>

#include <vector>

#include "ode/trajverdict_args.h"

// Gives every checker its first update with x0, then simulates with rhs.
// Returns the verdicts in checker order; prints the "TF" lines when the step
// bound was reached.
std::vector<int> runChecks(CheckerCall& call, CVRhsFn rhs);
