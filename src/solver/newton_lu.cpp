#include "solver/newton_lu.h"

#include <nvector/nvector_serial.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solver {
namespace {

// Entries of a factor kept in order of their elimination step: step k's
// entries are [start[k], start[k + 1]) of `index` (a row or a column) and
// `value`.
struct StepEntries {
  std::vector<sunindextype> start, index;
  std::vector<sunrealtype> value;

  void reserve(sunindextype n) {
    const auto steps = static_cast<std::size_t>(n);
    start.assign(steps + 1, 0);
    index.resize(steps * (steps + 1) / 2);
    value.resize(index.size());
  }
};

using Word = std::uint64_t;
constexpr sunindextype wordBits = 64;

// Where the working matrix may hold nonzeros, one bit per entry: by column
// (the rows) and by row (the columns). Outside them every entry is a zero.
struct Structure {
  sunindextype words = 0;
  std::vector<Word> columnRows, rowColumns;  // set c is [c * words, (c + 1) * words)
  std::vector<Word> stepRows, stepColumns;   // scratch: a step's multiplier rows and updated columns

  void reserve(sunindextype n) {
    words = (n + wordBits - 1) / wordBits;
    const auto size = static_cast<std::size_t>(n * words);
    columnRows.assign(size, 0);
    rowColumns.assign(size, 0);
    stepRows.assign(static_cast<std::size_t>(words), 0);
    stepColumns.assign(static_cast<std::size_t>(words), 0);
  }
  Word* rowsOf(sunindextype j) { return columnRows.data() + j * words; }
  Word* columnsOf(sunindextype i) { return rowColumns.data() + i * words; }
};

void add(Word* set, sunindextype i) { set[i / wordBits] |= Word{1} << (i % wordBits); }
bool has(const Word* set, sunindextype i) { return ((set[i / wordBits] >> (i % wordBits)) & 1u) != 0; }

struct Factors {
  sunindextype n = 0;
  std::vector<sunindextype> pivots;
  StepEntries lower;  // step k's multipliers, by row as it stood at step k
  std::vector<char> lowerFinite;  // per step: every multiplier finite
  StepEntries upper;  // row k of U right of the diagonal, by column
  std::vector<sunrealtype> diagonal;
  std::vector<sunrealtype> spread;  // a step's multipliers over all rows; zeros between uses
  Structure structure;
  std::vector<sunindextype> updatedColumns;  // scratch: a step's columns to update
  sunindextype lastFlag = 0;
};

Factors& factors(SUNLinearSolver solver) { return *static_cast<Factors*>(solver->content); }

// The nonzero entries (NaN included) among column[0, count), count <= 64,
// as bits. Most of a Newton matrix's entries are zeros: eight at a time
// are tested together first.
Word nonzeroBits(const sunrealtype* column, sunindextype count) {
  Word bits = 0;
  sunindextype b = 0;
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd();
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
  for (; b + 8 <= count; b += 8) {
    const __m128d p0 = _mm_loadu_pd(column + b), p1 = _mm_loadu_pd(column + b + 2);
    const __m128d p2 = _mm_loadu_pd(column + b + 4), p3 = _mm_loadu_pd(column + b + 6);
    const __m128i any = _mm_castpd_si128(_mm_and_pd(_mm_or_pd(_mm_or_pd(p0, p1), _mm_or_pd(p2, p3)), magnitude));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xffff) continue;
    const int eight = _mm_movemask_pd(_mm_cmpneq_pd(p0, zero)) | _mm_movemask_pd(_mm_cmpneq_pd(p1, zero)) << 2 |
                      _mm_movemask_pd(_mm_cmpneq_pd(p2, zero)) << 4 | _mm_movemask_pd(_mm_cmpneq_pd(p3, zero)) << 6;
    bits |= static_cast<Word>(eight) << b;
  }
#endif
  for (; b < count; ++b) bits |= static_cast<Word>(column[b] != 0.0) << b;
  return bits;
}

// The structure of the matrix as given.
void readStructure(Structure& s, sunrealtype* const* a, sunindextype n) {
  std::fill(s.rowColumns.begin(), s.rowColumns.end(), Word{0});
  for (sunindextype j = 0; j < n; ++j) {
    Word* const rows = s.rowsOf(j);
    for (sunindextype w = 0; w < s.words; ++w) {
      const sunindextype begin = w * wordBits;
      Word bits = nonzeroBits(a[j] + begin, std::min(wordBits, n - begin));
      rows[w] = bits;
      while (bits != 0) {
        add(s.columnsOf(begin + __builtin_ctzll(bits)), j);
        bits &= bits - 1;
      }
    }
  }
}

// Calls visit(i) for each member i > k of the set, in increasing order.
template <typename Visit>
void forEachAfter(const Word* set, sunindextype k, sunindextype words, Visit visit) {
  sunindextype w = (k + 1) / wordBits;
  if (w >= words) return;
  Word bits = set[w] & (~Word{0} << ((k + 1) % wordBits));
  for (;;) {
    while (bits != 0) {
      visit(w * wordBits + __builtin_ctzll(bits));
      bits &= bits - 1;
    }
    if (++w >= words) return;
    bits = set[w];
  }
}

void exchangeBits(Word* set, sunindextype k, sunindextype l) {
  const bool atK = has(set, k), atL = has(set, l);
  if (atK == atL) return;
  set[k / wordBits] ^= Word{1} << (k % wordBits);
  set[l / wordBits] ^= Word{1} << (l % wordBits);
}

// Rows k and l exchanged in the columns from k on, with their structure.
void exchangeRows(Structure& s, sunrealtype* const* a, sunindextype n, sunindextype k, sunindextype l) {
  for (sunindextype j = k; j < n; ++j) {
    std::swap(a[j][l], a[j][k]);
    exchangeBits(s.rowsOf(j), k, l);
  }
  std::swap_ranges(s.columnsOf(k), s.columnsOf(k) + s.words, s.columnsOf(l));
}

// The rows r listed (count of them, rows >= k) as they stand once rows k
// and l are exchanged, without the pivot row (now k).
sunindextype afterExchange(sunindextype* rows, sunindextype count, sunindextype k, sunindextype l) {
  sunindextype kept = 0;
  for (sunindextype t = 0; t < count; ++t) {
    const sunindextype r = rows[t];
    if (r == l) continue;
    rows[kept++] = r == k ? l : r;
  }
  return kept;
}

// One step's multipliers: `count` nonzeros at `rows`, with their values
// also in the pivot column, whose other entries from `from` to `to` are
// zeros.
struct StepMultipliers {
  const sunrealtype* column;
  const sunindextype* rows;
  const sunrealtype* values;
  sunindextype count, from, to;
};

// colJ[i] -= akj * m_i over the step's multipliers, for two columns at once
// (each entry still gets one update per step, so the order of each entry's
// updates stays the library's). Where the nonzeros fill much of their span,
// the whole span is updated (the zero multipliers there give zero products,
// which change no value), in the library's own loop.
void updatePair(sunrealtype* __restrict colA, sunrealtype akA, sunrealtype* __restrict colB, sunrealtype akB,
                const StepMultipliers& m) {
  if (2 * m.count >= m.to - m.from) {
    const sunrealtype* __restrict const column = m.column;
    for (sunindextype i = m.from; i < m.to; ++i) {
      colA[i] -= akA * column[i];
      colB[i] -= akB * column[i];
    }
  } else {
    for (sunindextype t = 0; t < m.count; ++t) {
      const sunindextype r = m.rows[t];
      const sunrealtype v = m.values[t];
      colA[r] -= akA * v;
      colB[r] -= akB * v;
    }
  }
}

void updateOne(sunrealtype* __restrict colJ, sunrealtype akj, const StepMultipliers& m) {
  if (2 * m.count >= m.to - m.from) {
    const sunrealtype* __restrict const column = m.column;
    for (sunindextype i = m.from; i < m.to; ++i) colJ[i] -= akj * column[i];
  } else {
    for (sunindextype t = 0; t < m.count; ++t) colJ[m.rows[t]] -= akj * m.values[t];
  }
}

// Step k's updates of the columns listed (their entries in row k finite and
// nonzero).
void updateColumns(sunrealtype* const* a, sunindextype k, const StepMultipliers& m, const sunindextype* columns,
                   sunindextype count) {
  sunindextype c = 0;
  for (; c + 2 <= count; c += 2) {
    sunrealtype* const colA = a[columns[c]];
    sunrealtype* const colB = a[columns[c + 1]];
    updatePair(colA, colA[k], colB, colB[k], m);
  }
  if (c < count) updateOne(a[columns[c]], a[columns[c]][k], m);
}

// The library's elimination (see the header for what is left out). Returns
// 0, or k + 1 when step k finds only zeros for its pivot.
sunindextype eliminate(Factors& f, sunrealtype** a) {
  const sunindextype n = f.n;
  Structure& s = f.structure;
  const sunindextype words = s.words;
  readStructure(s, a, n);
  sunindextype* const lowerRows = f.lower.index.data();
  sunrealtype* const lowerValues = f.lower.value.data();
  sunindextype* const upperColumns = f.upper.index.data();
  sunrealtype* const upperValues = f.upper.value.data();
  sunindextype lowerEnd = 0, upperEnd = 0;
  for (sunindextype k = 0; k < n; ++k) {
    sunrealtype* const colK = a[k];
    // The pivot as the library finds it (a zero never replaces the first
    // candidate), and the rows holding nonzeros.
    sunindextype* const rows = lowerRows + lowerEnd;
    sunindextype l = k, count = 0;
    sunrealtype largest = std::fabs(colK[k]);
    if (colK[k] != 0.0) rows[count++] = k;
    forEachAfter(s.rowsOf(k), k, words, [&](sunindextype i) {
      const sunrealtype v = colK[i];
      if (v == 0.0) return;
      rows[count++] = i;
      if (std::fabs(v) > largest) {
        largest = std::fabs(v);
        l = i;
      }
    });
    f.pivots[static_cast<std::size_t>(k)] = l;
    if (colK[l] == 0.0) return k + 1;
    if (l != k) exchangeRows(s, a, n, k, l);
    count = afterExchange(rows, count, k, l);
    f.diagonal[static_cast<std::size_t>(k)] = colK[k];

    // The multipliers. Where 1 / pivot is not finite, a zero entry's product
    // is NaN, so every entry is scaled, as in the library.
    const sunrealtype mult = 1.0 / colK[k];
    if (std::isfinite(mult)) {
      for (sunindextype t = 0; t < count; ++t) colK[rows[t]] *= mult;
    } else {
      count = 0;
      for (sunindextype i = k + 1; i < n; ++i) {
        colK[i] *= mult;
        rows[count] = i;
        count += colK[i] != 0.0 ? 1 : 0;
      }
    }
    sunrealtype* const multipliers = lowerValues + lowerEnd;
    Word* const stepRows = s.stepRows.data();
    std::fill(stepRows, stepRows + words, Word{0});
    bool finite = true;
    for (sunindextype t = 0; t < count; ++t) {
      multipliers[t] = colK[rows[t]];
      finite = finite && std::isfinite(multipliers[t]);
      add(stepRows, rows[t]);
    }
    lowerEnd += count;
    f.lower.start[static_cast<std::size_t>(k) + 1] = lowerEnd;
    f.lowerFinite[static_cast<std::size_t>(k)] = finite ? 1 : 0;

    // The updates of the columns whose entry in row k is nonzero (the
    // library skips the others too); row k is U's row k from now on.
    Word* const stepColumns = s.stepColumns.data();
    std::fill(stepColumns, stepColumns + words, Word{0});
    sunindextype* const updated = f.updatedColumns.data();
    sunindextype updatedCount = 0;
    forEachAfter(s.columnsOf(k), k, words, [&](sunindextype j) {
      sunrealtype* const colJ = a[j];
      const sunrealtype akj = colJ[k];
      if (akj == 0.0) return;
      upperColumns[upperEnd] = j;
      upperValues[upperEnd] = akj;
      ++upperEnd;
      Word* const rowsJ = s.rowsOf(j);
      if (std::isfinite(akj)) {
        updated[updatedCount++] = j;
        for (sunindextype w = 0; w < words; ++w) rowsJ[w] |= stepRows[w];
        add(stepColumns, j);
      } else {
        // Every row's update, as the library's; each may now be nonzero.
        for (sunindextype i = k + 1; i < n; ++i) {
          colJ[i] -= akj * colK[i];
          add(rowsJ, i);
          add(s.columnsOf(i), j);
        }
      }
    });
    if (count > 0) {
      const auto [lowest, highest] = std::minmax_element(rows, rows + count);
      const StepMultipliers step{colK, rows, multipliers, count, *lowest, *highest + 1};
      updateColumns(a, k, step, updated, updatedCount);
    }
    for (sunindextype t = 0; t < count; ++t) {
      Word* const columns = s.columnsOf(rows[t]);
      for (sunindextype w = 0; w < words; ++w) columns[w] |= stepColumns[w];
    }
    f.upper.start[static_cast<std::size_t>(k) + 1] = upperEnd;
  }
  return 0;
}

// Ly = Pb with the exchanges made step by step; b[k] is final once step k
// has exchanged it.
void solveLower(Factors& f, sunrealtype* b) {
  const sunindextype n = f.n;
  for (sunindextype k = 0; k < n; ++k) {
    const sunindextype pk = f.pivots[static_cast<std::size_t>(k)];
    if (pk != k) std::swap(b[k], b[pk]);
    const sunrealtype bk = b[k];
    const sunindextype first = f.lower.start[static_cast<std::size_t>(k)];
    const sunindextype last = f.lower.start[static_cast<std::size_t>(k) + 1];
    const sunindextype* const rows = f.lower.index.data();
    const sunrealtype* const multipliers = f.lower.value.data();
    if (std::isfinite(bk)) {
      // A zero bk makes every product a zero unless a multiplier is not finite.
      if (bk == 0.0 && f.lowerFinite[static_cast<std::size_t>(k)] != 0) continue;
      for (sunindextype t = first; t < last; ++t) b[rows[t]] -= multipliers[t] * bk;
    } else {
      // Even a zero multiplier gives NaN: every row's update, as the library's.
      sunrealtype* const spread = f.spread.data();
      for (sunindextype t = first; t < last; ++t) spread[rows[t]] = multipliers[t];
      for (sunindextype i = k + 1; i < n; ++i) b[i] -= spread[i] * bk;
      for (sunindextype t = first; t < last; ++t) spread[rows[t]] = 0.0;
    }
  }
}

// Ux = y, row by row from the last; row i's updates come from the columns
// k = n - 1 down to i + 1, as the library's column sweep gives them. Once a
// solution value is not finite, the rows above take every column's update
// (from the matrix, which holds U), as a zero entry then matters.
void solveUpper(const Factors& f, sunrealtype* const* a, sunrealtype* b) {
  const sunindextype n = f.n;
  const sunindextype* const columns = f.upper.index.data();
  const sunrealtype* const entries = f.upper.value.data();
  bool solvedFinite = true;
  for (sunindextype i = n - 1; i >= 0; --i) {
    sunrealtype bi = b[i];
    if (solvedFinite) {
      const sunindextype first = f.upper.start[static_cast<std::size_t>(i)];
      for (sunindextype t = f.upper.start[static_cast<std::size_t>(i) + 1]; t > first; --t) {
        bi -= entries[t - 1] * b[columns[t - 1]];
      }
    } else {
      for (sunindextype k = n - 1; k > i; --k) bi -= a[k][i] * b[k];
    }
    bi /= f.diagonal[static_cast<std::size_t>(i)];
    b[i] = bi;
    solvedFinite = solvedFinite && std::isfinite(bi);
  }
}

SUNLinearSolver_Type solverType(SUNLinearSolver) { return SUNLINEARSOLVER_DIRECT; }
SUNLinearSolver_ID solverId(SUNLinearSolver) { return SUNLINEARSOLVER_CUSTOM; }

int initialize(SUNLinearSolver solver) {
  factors(solver).lastFlag = SUNLS_SUCCESS;
  return SUNLS_SUCCESS;
}

bool fits(const Factors& f, SUNMatrix matrix) {
  return SUNMatGetID(matrix) == SUNMATRIX_DENSE && SUNDenseMatrix_Rows(matrix) == f.n &&
         SUNDenseMatrix_Columns(matrix) == f.n;
}

int setup(SUNLinearSolver solver, SUNMatrix matrix) {
  if (solver == nullptr || matrix == nullptr) return SUNLS_MEM_NULL;
  Factors& f = factors(solver);
  if (!fits(f, matrix)) {
    f.lastFlag = SUNLS_ILL_INPUT;
    return SUNLS_ILL_INPUT;
  }
  f.lastFlag = eliminate(f, SUNDenseMatrix_Cols(matrix));
  return f.lastFlag > 0 ? SUNLS_LUFACT_FAIL : SUNLS_SUCCESS;
}

int solve(SUNLinearSolver solver, SUNMatrix matrix, N_Vector x, N_Vector b, sunrealtype) {
  if (solver == nullptr || matrix == nullptr || x == nullptr || b == nullptr) return SUNLS_MEM_NULL;
  Factors& f = factors(solver);
  if (!fits(f, matrix) || N_VGetLength(x) != f.n || N_VGetLength(b) != f.n) {
    f.lastFlag = SUNLS_ILL_INPUT;
    return SUNLS_ILL_INPUT;
  }
  N_VScale(1.0, b, x);
  sunrealtype* const values = N_VGetArrayPointer(x);
  if (values == nullptr) {
    f.lastFlag = SUNLS_MEM_FAIL;
    return SUNLS_MEM_FAIL;
  }
  solveLower(f, values);
  solveUpper(f, SUNDenseMatrix_Cols(matrix), values);
  f.lastFlag = SUNLS_SUCCESS;
  return SUNLS_SUCCESS;
}

sunindextype lastFlag(SUNLinearSolver solver) { return solver == nullptr ? -1 : factors(solver).lastFlag; }

int freeSolver(SUNLinearSolver solver) {
  if (solver == nullptr) return SUNLS_SUCCESS;
  delete static_cast<Factors*>(solver->content);
  solver->content = nullptr;
  SUNLinSolFreeEmpty(solver);
  return SUNLS_SUCCESS;
}

}  // namespace

SUNLinearSolver newtonLU(sunindextype n, SUNContext context) {
  if (n < 0) return nullptr;
  SUNLinearSolver solver = SUNLinSolNewEmpty(context);
  if (solver == nullptr) return nullptr;
  solver->ops->gettype = solverType;
  solver->ops->getid = solverId;
  solver->ops->initialize = initialize;
  solver->ops->setup = setup;
  solver->ops->solve = solve;
  solver->ops->lastflag = lastFlag;
  solver->ops->free = freeSolver;
  Factors* const f = new (std::nothrow) Factors;
  if (f == nullptr) {
    SUNLinSolFreeEmpty(solver);
    return nullptr;
  }
  solver->content = f;
  try {
    f->n = n;
    f->pivots.assign(static_cast<std::size_t>(n), 0);
    f->lower.reserve(n);
    f->structure.reserve(n);
    f->updatedColumns.assign(static_cast<std::size_t>(n), 0);
    f->lowerFinite.assign(static_cast<std::size_t>(n), 1);
    f->upper.reserve(n);
    f->diagonal.assign(static_cast<std::size_t>(n), 0.0);
    f->spread.assign(static_cast<std::size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    freeSolver(solver);
    return nullptr;
  }
  return solver;
}

}  // namespace solver
