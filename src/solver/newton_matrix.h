// The dense matrix the solver's Newton iteration works on, with two of the
// library's dense matrix operations done in fewer instructions and the same
// results to the last bit: the copy (of the saved Jacobian, or into it) as
// one block, and A = c A + I as one scaling of every entry followed by the
// additions to the diagonal, without a test for the diagonal at each entry.
// Every other operation, and the matrix's layout and identity (a dense
// matrix), are the library's; its clones are made the same way.
#pragma once

#include <sundials/sundials_context.h>
#include <sundials/sundials_matrix.h>

namespace solver {

// An n x n dense matrix with the operations above, or null when the library
// could not make one.
SUNMatrix newtonMatrix(sunindextype n, SUNContext context);

}  // namespace solver
