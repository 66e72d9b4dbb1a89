// The dense direct solver of the Newton systems: the library's dense LU and
// triangular solves (SUNDlsMat_denseGETRF and SUNDlsMat_denseGETRS, as the
// library's dense solver calls them) in fewer operations. A network's Newton
// matrices are mostly zeros and keep their pattern, and mostly their
// pivots, from one factorisation to the next: the elimination the library
// makes of them is written down once (solver/elimination_program.h), and
// each factorisation then makes the library's operations on the entries
// that can be nonzero alone, leaving out every update by a zero entry.
//
// Every value the library's solve gives is given to the last bit; only a
// zero may come out with the other sign. Each kept operation is the
// library's, with the same operands in the same order (each entry gets the
// updates of steps 0, 1, ... in turn), and a left-out one is x - a b with
// a b a zero (a zero times a finite number): it would only have turned -0
// into +0 where x is -0. So every entry agrees with the library's up to the
// sign of zeros, and a later operation, given operands that agree so, gives
// results that agree so: the pivot search compares magnitudes, division and
// products by nonzero values keep a zero a zero, and a product of a zero
// with a value that is not finite, whose result a zero's sign would not
// change either, is never left out.
//
// The solver's results to the last bit, all the same: the integrator adds
// each solution to its Newton correction (ycor + delta, from ycor = +0), and
// otherwise takes only its norm. A sum with a zero delta_i is ycor_i, or +0
// where ycor_i is a zero, and ycor_i is never -0 (+0 + -0 is +0); so the
// correction, and everything computed from it, are the library's bits.
//
// Where the written elimination does not fit a matrix (an entry outside its
// pattern, a pivot that none of the programs kept foresees, a value that is
// not finite where a zero's product would then be NaN), the factorisation
// and its solves are the library's own, in the matrix, and a program is
// written for its pivots. Systems of fewer than 16 states, and those whose
// factors fill much of the matrix, are factored the library's way
// throughout. A factorisation by program leaves the matrix as given.
#pragma once

#include <sundials/sundials_context.h>
#include <sundials/sundials_linearsolver.h>

namespace solver {

// The solver for n x n dense matrices (SUNDIALS' dense matrix), or null
// when its memory cannot be had.
SUNLinearSolver newtonLU(sunindextype n, SUNContext context);

// How the factorisations of a solver made by newtonLU were made since: by a
// written elimination, or by the library's own (a redo for a solve
// counted too); zeros for another solver.
struct NewtonLUCounts {
  long byProgram = 0;
  long byLibrary = 0;
};
NewtonLUCounts newtonLUCounts(SUNLinearSolver solver);

}  // namespace solver
