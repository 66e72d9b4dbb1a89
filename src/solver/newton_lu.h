// The dense direct solver of the Newton systems, the library's dense LU and
// triangular solves (SUNDlsMat_denseGETRF and SUNDlsMat_denseGETRS, as the
// library's dense solver calls them) in fewer operations: an update whose
// factor entry is zero is left out, so a network's mostly empty factors
// cost what their nonzeros cost.
//
// Every value the library's solve gives is given to the last bit; only a
// zero may come out with the other sign. Each kept operation is the
// library's, with the same operands in the same order, and a left-out one
// is x - a b with a b a zero (a zero times a finite number): it would only
// have turned -0 into +0 where x is -0. So every entry agrees with the
// library's up to the sign of zeros, and a later operation, given operands
// that agree so, gives results that agree so: the pivot search compares
// magnitudes, division and products by nonzero values keep a zero a zero,
// and a product of a zero with a value that is not finite, whose result a
// zero's sign would not change either, is never left out. Where the value
// in the role of b is not finite, the update is made as the library makes
// it, over every entry.
//
// The solver's results to the last bit, all the same: the integrator adds
// each solution to its Newton correction (ycor + delta, from ycor = +0), and
// otherwise takes only its norm. A sum with a zero delta_i is ycor_i, or +0
// where ycor_i is a zero, and ycor_i is never -0 (+0 + -0 is +0); so the
// correction, and everything computed from it, are the library's bits.
//
// The elimination keeps each step's multipliers as the step leaves them and
// each row of U; the solve applies the row exchanges step by step between
// the forward updates (which gives every entry the same updates with the
// same operands as exchanging them all first), and solves with U row by
// row, each row's updates in the library's order. The matrix holds U as the
// library's does; below the diagonal it holds each step's multipliers
// without the later exchanges, which nothing else reads.
#pragma once

#include <sundials/sundials_context.h>
#include <sundials/sundials_linearsolver.h>

namespace solver {

// The solver for n x n dense matrices (SUNDIALS' dense matrix), or null
// when its memory cannot be had.
SUNLinearSolver newtonLU(sunindextype n, SUNContext context);

}  // namespace solver
