// The Newton systems' solver against the library's dense LU and solve: the
// same failures, and solutions whose every value has the library's bits
// (a zero may have the other sign), on sparse matrices like the solver's,
// refactored with new values, a new pattern and new pivots, and on entries
// that take every path of the arithmetic: signed zeros, subnormals, huge
// values, infinities and NaN.
#include <gtest/gtest.h>

#include <nvector/nvector_serial.h>
#include <sundials/sundials_dense.h>
#include <sundials/sundials_linearsolver.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solver/newton_lu.h"
#include "solver/sundials_handles.h"

namespace {

using solver::LinearSolver;
using solver::Matrix;
using solver::Vector;

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double subnormal = std::numeric_limits<double>::denorm_min() * 3;

// The library's numbers up to the sign of zeros.
bool sameUpToZeroSigns(double ours, double library) {
  return std::memcmp(&ours, &library, sizeof(double)) == 0 || (ours == 0.0 && library == 0.0);
}

struct Draw {
  std::mt19937 random;
  double uniform() { return static_cast<double>(random()) / 4294967296.0; }
  // An ordinary value, or now and then a special one.
  double value(bool specials) {
    const double special[] = {0.0, -0.0, subnormal, -subnormal, 1e300, -1e300, inf, -inf, nan};
    if (specials && random() % 40 == 0) return special[random() % 9];
    return std::ldexp(uniform() - 0.5, static_cast<int>(random() % 12) - 6);
  }
};

// I - gamma J for a J with `perColumn` nonzeros per column at random rows
// (the given pattern when one is passed), its other entries -0 or +0.
std::vector<double> newtonMatrix(Draw& draw, int n, const std::vector<char>& pattern, bool specials) {
  std::vector<double> a(static_cast<std::size_t>(n * n));
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const std::size_t e = static_cast<std::size_t>(j * n + i);
      a[e] = pattern[e] != 0 ? draw.value(specials) : (draw.random() % 2 == 0 ? -0.0 : 0.0);
    }
    a[static_cast<std::size_t>(j * n + j)] += 1.0;
  }
  return a;
}

std::vector<char> randomPattern(Draw& draw, int n, int perColumn) {
  std::vector<char> pattern(static_cast<std::size_t>(n * n), 0);
  for (int j = 0; j < n; ++j) {
    for (int c = 0; c < perColumn; ++c) pattern[static_cast<std::size_t>(j * n) + draw.random() % n] = 1;
  }
  return pattern;
}

struct Solvers {
  solver::Context context = solver::makeContext();
  int n;
  Matrix ours, library;
  LinearSolver lu;
  Vector b, x;
  std::vector<sunindextype> pivots;

  explicit Solvers(int size)
      : n(size),
        ours(SUNDenseMatrix(size, size, context.get())),
        library(SUNDenseMatrix(size, size, context.get())),
        lu(solver::newtonLU(size, context.get())),
        b(N_VNew_Serial(size, context.get())),
        x(N_VNew_Serial(size, context.get())),
        pivots(static_cast<std::size_t>(size)) {}

  // Factors `a` both ways; the flags must agree. True when it factored.
  bool factor(const std::vector<double>& a) {
    std::memcpy(SM_DATA_D(ours.get()), a.data(), a.size() * sizeof(double));
    std::memcpy(SM_DATA_D(library.get()), a.data(), a.size() * sizeof(double));
    const int flag = SUNLinSolSetup(lu.get(), ours.get());
    const sunindextype libraryFlag = SUNDlsMat_denseGETRF(SM_COLS_D(library.get()), n, n, pivots.data());
    EXPECT_EQ(SUNLinSolLastFlag(lu.get()), libraryFlag);
    EXPECT_EQ(flag, libraryFlag > 0 ? SUNLS_LUFACT_FAIL : SUNLS_SUCCESS);
    return libraryFlag == 0;
  }

  // Solves for `rhs` both ways; returns how many values differ beyond the
  // sign of a zero.
  int solveDifferences(const std::vector<double>& rhs) {
    std::memcpy(NV_DATA_S(b.get()), rhs.data(), rhs.size() * sizeof(double));
    EXPECT_EQ(SUNLinSolSolve(lu.get(), ours.get(), x.get(), b.get(), 0.0), SUNLS_SUCCESS);
    EXPECT_EQ(std::memcmp(NV_DATA_S(b.get()), rhs.data(), rhs.size() * sizeof(double)), 0) << "b is kept";
    std::vector<double> expected = rhs;
    SUNDlsMat_denseGETRS(SM_COLS_D(library.get()), n, pivots.data(), expected.data());
    int differences = 0;
    for (int i = 0; i < n; ++i) differences += sameUpToZeroSigns(NV_Ith_S(x.get(), i), expected[static_cast<std::size_t>(i)]) ? 0 : 1;
    return differences;
  }
};

std::vector<double> rightSide(Draw& draw, int n, bool specials) {
  std::vector<double> rhs(static_cast<std::size_t>(n));
  // Right sides hold zeros of both signs, as the solver's do.
  for (double& v : rhs) v = draw.random() % 4 == 0 ? (draw.random() % 2 == 0 ? -0.0 : 0.0) : draw.value(specials);
  return rhs;
}

// Draws, both solvers and a pattern for one test.
struct Bench {
  Draw draw;
  Solvers solvers;
  std::vector<char> pattern;
  Bench(unsigned seed, int n, int perColumn)
      : draw{std::mt19937(seed)}, solvers(n), pattern(randomPattern(draw, n, perColumn)) {}
};

// Runs of factorisations with the same pattern and new values (now and then
// a new pattern), each followed by solves, as the integrator makes them.
void expectTheLibrarysSolutions(int n, int perColumn, bool specials, unsigned seed) {
  Draw draw{std::mt19937(seed)};
  Solvers s(n);
  ASSERT_TRUE(s.lu && s.ours && s.library && s.b && s.x);
  ASSERT_EQ(SUNLinSolInitialize(s.lu.get()), SUNLS_SUCCESS);
  std::vector<char> pattern = randomPattern(draw, n, perColumn);
  for (int factorisation = 0; factorisation < 40; ++factorisation) {
    SCOPED_TRACE("factorisation " + std::to_string(factorisation));
    if (factorisation % 10 == 9) pattern = randomPattern(draw, n, perColumn);
    if (!s.factor(newtonMatrix(draw, n, pattern, specials))) continue;
    for (int solve = 0; solve < 3; ++solve) EXPECT_EQ(s.solveDifferences(rightSide(draw, n, specials)), 0);
  }
}

TEST(NewtonLU, SolvesAsTheLibraryOnSparseMatrices) {
  const struct {
    int n, perColumn;
  } sizes[] = {{1, 1}, {2, 1}, {7, 2}, {32, 3}, {105, 4}, {105, 40}};
  for (const auto& size : sizes) {
    SCOPED_TRACE("n " + std::to_string(size.n) + ", " + std::to_string(size.perColumn) + " per column");
    expectTheLibrarysSolutions(size.n, size.perColumn, false, static_cast<unsigned>(size.n * 100 + size.perColumn));
  }
}

TEST(NewtonLU, SolvesAsTheLibraryWithSpecialValues) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expectTheLibrarysSolutions(seed % 2 == 0 ? 9 : 40, 3, true, seed);
  }
}

// The values whose magnitudes decide the pivots change between
// factorisations, so the pivots differ from one to the next; with entries
// of few magnitudes, candidates tie (the first row wins).
TEST(NewtonLU, FollowsNewPivots) {
  Bench bench(7u, 24, 6);
  Draw& draw = bench.draw;
  Solvers& s = bench.solvers;
  const int n = s.n;
  ASSERT_TRUE(s.lu);
  for (int factorisation = 0; factorisation < 30; ++factorisation) {
    std::vector<double> a = newtonMatrix(draw, n, bench.pattern, false);
    for (double& v : a) {
      if (factorisation % 3 == 1) v *= 40.0;  // off-diagonal entries outgrow the diagonal
      if (factorisation % 3 == 2) v = std::round(v * 4.0);
    }
    if (!s.factor(a)) continue;
    EXPECT_EQ(s.solveDifferences(rightSide(draw, n, false)), 0) << "factorisation " << factorisation;
  }
}

// A matrix without a nonzero pivot at some step fails there, as the
// library's does (its flag is the step, from 1), and the next factors again.
TEST(NewtonLU, FailsAtTheLibrarysStep) {
  Bench bench(3u, 12, 3);
  Draw& draw = bench.draw;
  Solvers& s = bench.solvers;
  const int n = s.n;
  const std::vector<char>& pattern = bench.pattern;
  ASSERT_TRUE(s.lu);
  for (int emptyColumn : {0, 5, n - 1}) {
    std::vector<double> a = newtonMatrix(draw, n, pattern, false);
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(emptyColumn * n + i)] = i % 2 == 0 ? 0.0 : -0.0;
    EXPECT_FALSE(s.factor(a));
    EXPECT_GE(SUNLinSolLastFlag(s.lu.get()), 1);
    ASSERT_TRUE(s.factor(newtonMatrix(draw, n, pattern, false)));
    EXPECT_EQ(s.solveDifferences(rightSide(draw, n, false)), 0);
  }
}

TEST(NewtonLU, RefusesAnotherShape) {
  const solver::Context context = solver::makeContext();
  const LinearSolver lu(solver::newtonLU(4, context.get()));
  const Matrix larger(SUNDenseMatrix(5, 5, context.get()));
  ASSERT_TRUE(lu && larger);
  EXPECT_EQ(SUNLinSolSetup(lu.get(), larger.get()), SUNLS_ILL_INPUT);
  EXPECT_EQ(SUNLinSolGetType(lu.get()), SUNLINEARSOLVER_DIRECT);
}

}  // namespace
