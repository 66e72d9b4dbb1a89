// The elimination the library's dense LU (SUNDlsMat_denseGETRF) makes of
// the matrices with a given pattern and pivot sequence, written down once:
// per column and step, the rows and steps whose entries can be nonzero, so
// that a factorisation can visit those alone. Rows are the matrix's own
// (the library's exchanges are followed, not made).
#pragma once

#include <sundials/sundials_types.h>

#include <cstdint>
#include <vector>

namespace solver {

using PatternWord = std::uint64_t;
constexpr sunindextype patternWordBits = 64;

inline sunindextype patternWords(sunindextype n) { return (n + patternWordBits - 1) / patternWordBits; }

// Lists by step (or column): list k is [start[k], start[k + 1]) of `items`.
struct StepLists {
  std::vector<sunindextype> start{0}, items;
  void clear() {
    start.assign(1, 0);
    items.clear();
  }
  void close() { start.push_back(static_cast<sunindextype>(items.size())); }
  const sunindextype* begin(sunindextype k) const { return items.data() + start[static_cast<std::size_t>(k)]; }
  const sunindextype* end(sunindextype k) const { return items.data() + start[static_cast<std::size_t>(k) + 1]; }
};

struct EliminationProgram {
  StepLists patternRows;               // per column, the rows where the matrix may be nonzero
  std::vector<sunindextype> pivotRow;  // per step
  std::vector<sunindextype> firstRow;  // per step: the row the library's pivot search starts from
  StepLists reach;       // per column j: the steps k < j whose U entry (k, j) may be nonzero, increasing
  StepLists candidates;  // per step j: the other rows its pivot search may find nonzero, in its order
  StepLists lower;       // per step: the rows of its multipliers
  StepLists touched;     // per column: every row its elimination may make nonzero
  double products = 0;         // the multiplications of its updates, at most
  double libraryProducts = 0;  // the library's, which updates every row below the step
};

// The pattern of the n x n matrix of columns a (NaN counts as nonzero), by
// column in patternWords(n) words each, into `bits`; true when it lies
// within `within`.
bool readPattern(sunrealtype* const* a, sunindextype n, PatternWord* bits, const PatternWord* within);

// The program of the library's elimination of n x n matrices within this
// pattern with these pivots (the library's: step k exchanges rows k and
// pivots[k]). Throws std::bad_alloc.
void buildProgram(EliminationProgram& p, sunindextype n, const PatternWord* pattern, const sunindextype* pivots);

}  // namespace solver
