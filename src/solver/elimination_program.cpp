/*
 * Works out in advance which entries an LU factorisation with row exchanges touches, given a
 * matrix's nonzero pattern and its pivot choices. readPattern packs the nonzeros into bit sets,
 * one run of words per column, and can test them against another pattern. buildProgram replays the
 * elimination on such bits alone, without any matrix values, and records for each column the rows
 * and earlier columns involved.
 */
#include "solver/elimination_program.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace solver {
namespace {

bool has(const PatternWord* set, sunindextype i) {
  return ((set[i / patternWordBits] >> (i % patternWordBits)) & 1u) != 0;
}

// The nonzero entries (NaN included) among column[0, count), count <= 64,
// as bits. Most of a Newton matrix's entries are zeros: eight at a time
// are tested together first.
PatternWord nonzeroBits(const sunrealtype* column, sunindextype count) {
  PatternWord bits = 0;
  sunindextype b = 0;
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd();
  // Masks off the sign bit, so -0.0 counts as zero while NaN keeps its nonzero bits.
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
  for (; b + 8 <= count; b += 8) {
    const __m128d p0 = _mm_loadu_pd(column + b), p1 = _mm_loadu_pd(column + b + 2);
    const __m128d p2 = _mm_loadu_pd(column + b + 4), p3 = _mm_loadu_pd(column + b + 6);
    const __m128i any = _mm_castpd_si128(_mm_and_pd(_mm_or_pd(_mm_or_pd(p0, p1), _mm_or_pd(p2, p3)), magnitude));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xffff) continue;
    // Each pair yields two bits: if only column[b + 5] is nonzero, p2 gives 2, and 2 << 4 sets bit
    // 5.
    const int eight = _mm_movemask_pd(_mm_cmpneq_pd(p0, zero)) | _mm_movemask_pd(_mm_cmpneq_pd(p1, zero)) << 2 |
                      _mm_movemask_pd(_mm_cmpneq_pd(p2, zero)) << 4 | _mm_movemask_pd(_mm_cmpneq_pd(p3, zero)) << 6;
    bits |= static_cast<PatternWord>(eight) << b;
  }
#endif
  for (; b < count; ++b) bits |= static_cast<PatternWord>(column[b] != 0.0) << b;
  return bits;
}

}  // namespace

bool readPattern(sunrealtype* const* a, sunindextype n, PatternWord* bits, const PatternWord* within) {
  const sunindextype words = patternWords(n);
  bool inside = true;
  for (sunindextype j = 0; j < n; ++j) {
    for (sunindextype w = 0; w < words; ++w) {
      const sunindextype begin = w * patternWordBits;
      // The last word may be short: with 64-bit words and n = 70, word 1 covers 6 entries.
      const PatternWord found = nonzeroBits(a[j] + begin, std::min(patternWordBits, n - begin));
      bits[j * words + w] = found;
      // There is no early exit, since bits must be filled completely even when the answer is
      // already false.
      if (within != nullptr && (found & ~within[j * words + w]) != 0) inside = false;
    }
  }
  return inside;
}

void buildProgram(EliminationProgram& p, sunindextype n, const PatternWord* pattern, const sunindextype* pivots) {
  const sunindextype words = patternWords(n);
  p.products = 0;
  p.libraryProducts = 0;
  p.patternRows.clear();
  p.reach.clear();
  p.candidates.clear();
  p.lower.clear();
  p.touched.clear();
  p.pivotRow.assign(static_cast<std::size_t>(n), 0);
  p.firstRow.assign(static_cast<std::size_t>(n), 0);
  std::vector<sunindextype> rowAt(static_cast<std::size_t>(n)), positionOf(static_cast<std::size_t>(n));
  // The two stay inverse permutations: rowAt gives the original row now at a position, positionOf
  // the current position of an original row.
  for (sunindextype i = 0; i < n; ++i) rowAt[static_cast<std::size_t>(i)] = positionOf[static_cast<std::size_t>(i)] = i;
  std::vector<char> pivoted(static_cast<std::size_t>(n), 0);
  std::vector<PatternWord> lowerBits(static_cast<std::size_t>(n * words), 0), reached(static_cast<std::size_t>(words));
  const auto forEachRow = [words](const PatternWord* set, auto visit) {
    for (sunindextype w = 0; w < words; ++w) {
      for (PatternWord bits = set[w]; bits != 0; bits &= bits - 1) visit(w * patternWordBits + __builtin_ctzll(bits));
    }
  };
  for (sunindextype j = 0; j < n; ++j) {
    const PatternWord* const column = pattern + j * words;
    forEachRow(column, [&](sunindextype r) { p.patternRows.items.push_back(r); });
    p.patternRows.close();
    std::copy(column, column + words, reached.begin());
    // Ascending k is needed, because fill from one column can bring in the pivot row of a later
    // one: if k = 0 adds row 1 and row 1 is the pivot of k = 1, that column is reached too.
    for (sunindextype k = 0; k < j; ++k) {
      if (!has(reached.data(), p.pivotRow[static_cast<std::size_t>(k)])) continue;
      p.reach.items.push_back(k);
      p.products += static_cast<double>(p.lower.end(k) - p.lower.begin(k));
      p.libraryProducts += static_cast<double>(n - k - 1);
      const PatternWord* const multipliers = lowerBits.data() + k * words;
      for (sunindextype w = 0; w < words; ++w) reached[static_cast<std::size_t>(w)] |= multipliers[w];
    }
    p.reach.close();
    forEachRow(reached.data(), [&](sunindextype r) { p.touched.items.push_back(r); });
    p.touched.close();

    // The row at position j before the exchange is kept apart from the candidates, whether or not
    // the column reaches it.
    const sunindextype first = rowAt[static_cast<std::size_t>(j)];
    p.firstRow[static_cast<std::size_t>(j)] = first;
    std::vector<sunindextype> searched;
    forEachRow(reached.data(), [&](sunindextype r) {
      if (pivoted[static_cast<std::size_t>(r)] == 0 && r != first) searched.push_back(r);
    });
    // Candidates go in order of current position, which earlier exchanges can make differ from the
    // order of row numbers.
    std::sort(searched.begin(), searched.end(), [&](sunindextype r, sunindextype s) {
      return positionOf[static_cast<std::size_t>(r)] < positionOf[static_cast<std::size_t>(s)];
    });
    p.candidates.items.insert(p.candidates.items.end(), searched.begin(), searched.end());
    p.candidates.close();

    // pivots[j] is a position, not an original row, so it is translated before the swap changes
    // rowAt.
    const sunindextype l = pivots[j];
    const sunindextype pivot = rowAt[static_cast<std::size_t>(l)];
    std::swap(rowAt[static_cast<std::size_t>(j)], rowAt[static_cast<std::size_t>(l)]);
    positionOf[static_cast<std::size_t>(rowAt[static_cast<std::size_t>(j)])] = j;
    positionOf[static_cast<std::size_t>(rowAt[static_cast<std::size_t>(l)])] = l;
    p.pivotRow[static_cast<std::size_t>(j)] = pivot;
    // Marked before lower is gathered, so the pivot row is left out of its own column's
    // multipliers.
    pivoted[static_cast<std::size_t>(pivot)] = 1;
    PatternWord* const multipliers = lowerBits.data() + j * words;
    forEachRow(reached.data(), [&](sunindextype r) {
      if (pivoted[static_cast<std::size_t>(r)] != 0) return;
      p.lower.items.push_back(r);
      multipliers[r / patternWordBits] |= PatternWord{1} << (r % patternWordBits);
    });
    p.lower.close();
  }
}

}  // namespace solver
