// Integration of the compiled-in model over a grid of output times.
#pragma once

#include <cvodes/cvodes.h>

// Integrates rhs from start (STATE_COUNT values) at time 0 through the output
// times grid[1..count-1] with a fresh BDF solver, and writes count rows of
// STATE_COUNT values to out: row 0 is start, row r the state at grid[r]
// (grid[0] is not read). params goes to rhs as its user data, uncopied.
// A failed solve prints "Error...\n" and still stores what the solver holds;
// a failed set-up ends the host call with its "ERROR: ..." message after
// everything created has been released.
void cvode_sim(const double* grid, int count, const double* start, const double* params,
               CVRhsFn rhs, double* out);
