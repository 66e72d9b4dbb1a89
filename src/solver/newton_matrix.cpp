/*
 * Overrides three entries in the operations table of a dense matrix the library has made, so calls
 * through that table reach the functions here. Cloning passes through the same override, so a
 * clone of a clone keeps them too.
 */
#include "solver/newton_matrix.h"

#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cstring>

namespace solver {
namespace {

SUNMatrix withFastOperations(SUNMatrix matrix);

SUNMatrix cloneMatrix(SUNMatrix matrix) { return withFastOperations(SUNMatClone_Dense(matrix)); }

int copyMatrix(SUNMatrix from, SUNMatrix to) {
  if (SUNMatGetID(to) != SUNMATRIX_DENSE || SM_ROWS_D(from) != SM_ROWS_D(to) ||
      SM_COLUMNS_D(from) != SM_COLUMNS_D(to)) {
    return SUNMAT_ILL_INPUT;
  }
  // One block is enough because the shapes were found equal above and the columns lie one after
  // another without gaps.
  std::memcpy(SM_DATA_D(to), SM_DATA_D(from), static_cast<std::size_t>(SM_LDATA_D(from)) * sizeof(sunrealtype));
  return SUNMAT_SUCCESS;
}

// The library's A_ij *= c, then += 1 where i == j, entry for entry.
int scaleAddIdentity(sunrealtype c, SUNMatrix matrix) {
  sunrealtype* const data = SM_DATA_D(matrix);
  const sunindextype count = SM_LDATA_D(matrix);
  for (sunindextype e = 0; e < count; ++e) data[e] *= c;
  const sunindextype rows = SM_ROWS_D(matrix);
  const sunindextype diagonal = std::min(rows, SM_COLUMNS_D(matrix));
  // Storage runs column by column, so entry (j, j) is at j * rows + j: with 3 rows, at 0, 4 and 8.
  for (sunindextype j = 0; j < diagonal; ++j) data[j * rows + j] += 1.0;
  return SUNMAT_SUCCESS;
}

SUNMatrix withFastOperations(SUNMatrix matrix) {
  if (matrix == nullptr) return nullptr;
  matrix->ops->clone = cloneMatrix;
  matrix->ops->copy = copyMatrix;
  matrix->ops->scaleaddi = scaleAddIdentity;
  return matrix;
}

}  // namespace

SUNMatrix newtonMatrix(sunindextype n, SUNContext context) {
  return withFastOperations(SUNDenseMatrix(n, n, context));
}

}  // namespace solver
