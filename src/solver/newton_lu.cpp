#include "solver/newton_lu.h"

#include "solver/elimination_program.h"

#include <nvector/nvector_serial.h>
#include <sundials/sundials_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace solver {
namespace {

constexpr std::size_t programsKept = 4;
constexpr sunindextype smallestWritten = 16;  // states

struct Factors {
  sunindextype n = 0;
  // The pattern the programs are made for (a union of the matrices' so far),
  // and the programs of the pivot sequences met most recently.
  std::vector<PatternWord> pattern;
  std::vector<EliminationProgram> programs;
  std::size_t active = 0;  // the program of the last factorisation
  std::size_t oldest = 0;  // the one a new program replaces
  // Matrices whose factors fill much of them are factored the library's way
  // only: where the written elimination would make more than half the
  // library's multiplications, the library's dense loops are faster; and so
  // are its loops over the few entries of a small system.
  bool libraryOnly = false;
  // The numbers of the last factorisation by the program, or, when
  // `libraryFactors`, the library's own factors in the matrix.
  bool libraryFactors = true;
  std::vector<sunindextype> pivots;        // the library's, for its solve
  // Step k's nonzero multipliers and their rows, from the program's
  // lower.start[k] to lowerEnd[k] (a zero multiplier's products are zeros).
  std::vector<sunrealtype> lowerValues;
  std::vector<sunindextype> lowerRows, lowerEnd;
  std::vector<char> lowerFinite;           // per step: every multiplier finite
  std::vector<sunrealtype> upperValues;    // along program.reach
  std::vector<sunrealtype> diagonal;
  std::vector<sunrealtype> work, solution; // scratch, n each
  std::vector<PatternWord> columnBits;     // scratch: the matrix's pattern
  NewtonLUCounts counts;
  sunindextype lastFlag = 0;
};

Factors& factors(SUNLinearSolver solver) { return *static_cast<Factors*>(solver->content); }

constexpr sunindextype needsTheLibrary = -1;

// Another program with the same pivots before step j and `pivot` at j, or
// programsKept when none: its lists of the columns before j, and of column
// j up to the pivot search, are the same.
std::size_t programFollowing(const Factors& f, const EliminationProgram& current, sunindextype j, sunindextype pivot) {
  for (std::size_t q = 0; q < f.programs.size(); ++q) {
    const std::vector<sunindextype>& rows = f.programs[q].pivotRow;
    if (rows[static_cast<std::size_t>(j)] == pivot &&
        std::equal(rows.begin(), rows.begin() + j, current.pivotRow.begin())) {
      return q;
    }
  }
  return programsKept;
}

// The library's elimination by the program, column by column (each entry
// gets the updates of steps 0, 1, ... in turn, as in the library's sweep),
// leaving the matrix as it is. Returns 0, the library's k + 1 for a zero
// pivot at step k, or needsTheLibrary where the program does not fit:
// another pivot, or a value that is not finite where a zero's product
// would then matter.
sunindextype eliminateByProgram(Factors& f, sunrealtype* const* a) {
  const EliminationProgram* p = &f.programs[f.active];
  const sunindextype n = f.n;
  sunrealtype* const x = f.work.data();
  std::fill(f.work.begin(), f.work.end(), 0.0);
  sunrealtype* const lowerValues = f.lowerValues.data();
  sunindextype* const lowerRows = f.lowerRows.data();
  for (sunindextype j = 0; j < n; ++j) {
    const sunrealtype* const colJ = a[j];
    for (const sunindextype* r = p->patternRows.begin(j); r != p->patternRows.end(j); ++r) x[*r] = colJ[*r];
    // Step k's update of column j, for k in order, as the library makes it
    // once it reaches column j.
    const sunindextype reachStart = p->reach.start[static_cast<std::size_t>(j)];
    for (const sunindextype* step = p->reach.begin(j); step != p->reach.end(j); ++step) {
      const sunindextype k = *step;
      const sunrealtype akj = x[p->pivotRow[static_cast<std::size_t>(k)]];
      f.upperValues[static_cast<std::size_t>(reachStart + (step - p->reach.begin(j)))] = akj;
      if (akj == 0.0) continue;
      if (!std::isfinite(akj)) return needsTheLibrary;
      const sunindextype from = p->lower.start[static_cast<std::size_t>(k)];
      const sunindextype to = f.lowerEnd[static_cast<std::size_t>(k)];
      for (sunindextype t = from; t < to; ++t) x[lowerRows[t]] -= akj * lowerValues[t];
    }
    // The pivot search, over the rows that can be nonzero in the library's order.
    sunindextype pivot = p->firstRow[static_cast<std::size_t>(j)];
    sunrealtype largest = std::fabs(x[pivot]);
    for (const sunindextype* r = p->candidates.begin(j); r != p->candidates.end(j); ++r) {
      if (std::fabs(x[*r]) > largest) {
        largest = std::fabs(x[*r]);
        pivot = *r;
      }
    }
    if (x[pivot] == 0.0) return j + 1;
    if (pivot != p->pivotRow[static_cast<std::size_t>(j)]) {
      const std::size_t q = programFollowing(f, *p, j, pivot);
      if (q == programsKept) return needsTheLibrary;
      f.active = q;
      p = &f.programs[q];
    }
    f.diagonal[static_cast<std::size_t>(j)] = x[pivot];
    const sunrealtype mult = 1.0 / x[pivot];
    if (!std::isfinite(mult)) return needsTheLibrary;
    bool finite = true;
    const sunindextype from = p->lower.start[static_cast<std::size_t>(j)];
    sunindextype end = from;
    for (const sunindextype* r = p->lower.begin(j); r != p->lower.end(j); ++r) {
      const sunrealtype m = x[*r] * mult;
      lowerRows[end] = *r;
      lowerValues[end] = m;
      end += m != 0.0 ? 1 : 0;
      finite = finite && std::isfinite(m);
    }
    f.lowerEnd[static_cast<std::size_t>(j)] = end;
    f.lowerFinite[static_cast<std::size_t>(j)] = finite ? 1 : 0;
    for (const sunindextype* r = p->touched.begin(j); r != p->touched.end(j); ++r) x[*r] = 0.0;
  }
  return 0;
}

// The library's solve by the program's factors, into `solution`; false
// where a value that is not finite would meet a zero factor entry (whose
// product would then be NaN).
bool solveByProgram(Factors& f, const sunrealtype* b) {
  const EliminationProgram& p = f.programs[f.active];
  const sunindextype n = f.n;
  sunrealtype* const rows = f.work.data();
  sunrealtype* const y = f.solution.data();
  std::copy(b, b + n, rows);
  const sunindextype* const lowerRows = f.lowerRows.data();
  const sunrealtype* const lowerValues = f.lowerValues.data();
  // Ly = Pb: step k's value is its pivot row's, once the steps before it
  // have updated that row.
  for (sunindextype k = 0; k < n; ++k) {
    const sunrealtype yk = rows[p.pivotRow[static_cast<std::size_t>(k)]];
    if (!std::isfinite(yk)) return false;
    y[k] = yk;
    if (yk == 0.0 && f.lowerFinite[static_cast<std::size_t>(k)] != 0) continue;
    const sunindextype from = p.lower.start[static_cast<std::size_t>(k)];
    const sunindextype to = f.lowerEnd[static_cast<std::size_t>(k)];
    for (sunindextype t = from; t < to; ++t) rows[lowerRows[t]] -= lowerValues[t] * yk;
  }
  // Ux = y by columns from the last, as the library sweeps.
  const sunindextype* const steps = p.reach.items.data();
  const sunrealtype* const upperValues = f.upperValues.data();
  for (sunindextype k = n - 1; k >= 0; --k) {
    const sunrealtype xk = y[k] / f.diagonal[static_cast<std::size_t>(k)];
    if (!std::isfinite(xk)) return false;
    y[k] = xk;
    const sunindextype from = p.reach.start[static_cast<std::size_t>(k)];
    const sunindextype to = p.reach.start[static_cast<std::size_t>(k) + 1];
    for (sunindextype t = from; t < to; ++t) y[steps[t]] -= upperValues[t] * xk;
  }
  return true;
}

// The library's own factorisation in the matrix, and a program from its
// pivots for the next matrices of the pattern.
sunindextype libraryFactorisation(Factors& f, sunrealtype** a) {
  f.libraryFactors = true;
  ++f.counts.byLibrary;
  const sunindextype flag = SUNDlsMat_denseGETRF(a, f.n, f.n, f.pivots.data());
  if (flag != 0 || f.libraryOnly) return flag;
  try {
    if (f.programs.size() < programsKept) {
      f.programs.emplace_back();
      f.oldest = f.programs.size() - 1;
    }
    f.active = f.oldest;
    f.oldest = (f.oldest + 1) % programsKept;
    EliminationProgram& p = f.programs[f.active];
    buildProgram(p, f.n, f.pattern.data(), f.pivots.data());
    const std::size_t lowerCount = p.lower.items.size(), upperCount = p.reach.items.size();
    if (f.lowerValues.size() < lowerCount) {
      f.lowerValues.resize(lowerCount);
      f.lowerRows.resize(lowerCount);
    }
    if (f.upperValues.size() < upperCount) f.upperValues.resize(upperCount);
    if (2.0 * p.products > p.libraryProducts) {
      f.libraryOnly = true;
      f.programs.clear();
    }
  } catch (const std::bad_alloc&) {
    f.programs.clear();
  }
  return flag;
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
  sunrealtype** const a = SUNDenseMatrix_Cols(matrix);
  if (f.libraryOnly) {
    f.lastFlag = libraryFactorisation(f, a);
    return f.lastFlag > 0 ? SUNLS_LUFACT_FAIL : SUNLS_SUCCESS;
  }
  const bool withinPattern = readPattern(a, f.n, f.columnBits.data(), f.pattern.data());
  sunindextype flag = needsTheLibrary;
  if (withinPattern && !f.programs.empty()) {
    flag = eliminateByProgram(f, a);
    f.libraryFactors = false;
    if (flag != needsTheLibrary) ++f.counts.byProgram;
  }
  if (!withinPattern) {
    // A wider pattern: the programs start again from the union.
    f.programs.clear();
    for (std::size_t w = 0; w < f.pattern.size(); ++w) f.pattern[w] |= f.columnBits[w];
  }
  if (flag == needsTheLibrary) flag = libraryFactorisation(f, a);
  f.lastFlag = flag;
  return flag > 0 ? SUNLS_LUFACT_FAIL : SUNLS_SUCCESS;
}

int solve(SUNLinearSolver solver, SUNMatrix matrix, N_Vector x, N_Vector b, sunrealtype) {
  if (solver == nullptr || matrix == nullptr || x == nullptr || b == nullptr) return SUNLS_MEM_NULL;
  Factors& f = factors(solver);
  if (!fits(f, matrix) || N_VGetLength(x) != f.n || N_VGetLength(b) != f.n) {
    f.lastFlag = SUNLS_ILL_INPUT;
    return SUNLS_ILL_INPUT;
  }
  sunrealtype* const values = N_VGetArrayPointer(x);
  const sunrealtype* const given = N_VGetArrayPointer(b);
  if (values == nullptr || given == nullptr) {
    f.lastFlag = SUNLS_MEM_FAIL;
    return SUNLS_MEM_FAIL;
  }
  if (!f.libraryFactors) {
    if (solveByProgram(f, given)) {
      std::copy(f.solution.begin(), f.solution.end(), values);
      f.lastFlag = SUNLS_SUCCESS;
      return SUNLS_SUCCESS;
    }
    // The matrix still holds what was factored: the library's factors
    // from it, for this solve and the next ones.
    if (libraryFactorisation(f, SUNDenseMatrix_Cols(matrix)) != 0) {
      f.lastFlag = SUNLS_PACKAGE_FAIL_UNREC;
      return SUNLS_PACKAGE_FAIL_UNREC;
    }
  }
  N_VScale(1.0, b, x);
  SUNDlsMat_denseGETRS(SUNDenseMatrix_Cols(matrix), f.n, f.pivots.data(), values);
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

NewtonLUCounts newtonLUCounts(SUNLinearSolver solver) {
  if (solver == nullptr || solver->ops == nullptr || solver->ops->setup != setup) return {};
  return factors(solver).counts;
}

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
    const auto size = static_cast<std::size_t>(n);
    f->n = n;
    f->libraryOnly = n < smallestWritten;
    f->pivots.assign(size, 0);
    f->lowerFinite.assign(size, 1);
    f->lowerEnd.assign(size, 0);
    f->diagonal.assign(size, 0.0);
    f->work.assign(size, 0.0);
    f->solution.assign(size, 0.0);
    f->columnBits.assign(size * static_cast<std::size_t>(patternWords(n)), 0);
    f->pattern.assign(f->columnBits.size(), 0);
  } catch (const std::bad_alloc&) {
    freeSolver(solver);
    return nullptr;
  }
  return solver;
}

}  // namespace solver
