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
#include <sunlinsol/sunlinsol_dense.h>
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

// A Jacobian with the pattern given (its other entries -0 or +0).
std::vector<double> jacobian(Draw& draw, int n, const std::vector<char>& pattern, bool specials) {
  std::vector<double> j(static_cast<std::size_t>(n * n));
  for (std::size_t e = 0; e < j.size(); ++e) {
    j[e] = pattern[e] != 0 ? draw.value(specials) : (draw.random() % 2 == 0 ? -0.0 : 0.0);
  }
  return j;
}

// I - gamma J, formed as the integrator forms it.
std::vector<double> newtonMatrix(const std::vector<double>& jacobian, int n, double gamma) {
  std::vector<double> a = jacobian;
  for (double& v : a) v *= -gamma;
  for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(j * n + j)] += 1.0;
  return a;
}

// The integrator's gamma as it changes between factorisations of one
// Jacobian: within a factor of two.
double gamma(Draw& draw) { return std::pow(2.0, 2.0 * draw.uniform() - 1.0); }

// Nonzeros at random rows, or (with a band) at rows within `band` of the
// diagonal, whose factors then fill little.
std::vector<char> randomPattern(Draw& draw, int n, int perColumn, int band = 0) {
  std::vector<char> pattern(static_cast<std::size_t>(n * n), 0);
  for (int j = 0; j < n; ++j) {
    for (int c = 0; c < perColumn; ++c) {
      const int row = band == 0 ? static_cast<int>(draw.random() % static_cast<unsigned>(n))
                                : j + static_cast<int>(draw.random() % static_cast<unsigned>(2 * band + 1)) - band;
      if (row >= 0 && row < n) pattern[static_cast<std::size_t>(j * n + row)] = 1;
    }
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
    for (int i = 0; i < n; ++i) {
      differences += sameUpToZeroSigns(NV_Ith_S(x.get(), i), expected[static_cast<std::size_t>(i)]) ? 0 : 1;
    }
    return differences;
  }
};

std::vector<double> rightSide(Draw& draw, int n, bool specials) {
  std::vector<double> rhs(static_cast<std::size_t>(n));
  // Right sides hold zeros of both signs, as the solver's do.
  for (double& v : rhs) v = draw.random() % 4 == 0 ? (draw.random() % 2 == 0 ? -0.0 : 0.0) : draw.value(specials);
  return rhs;
}

// Draws, both solvers, a pattern whose factors fill little and a Jacobian
// over it for one test.
struct Bench {
  Draw draw;
  Solvers solvers;
  std::vector<char> pattern;
  std::vector<double> jacobian;
  Bench(unsigned seed, int n, int perColumn)
      : draw{std::mt19937(seed)},
        solvers(n),
        pattern(randomPattern(draw, n, perColumn, 3)),
        jacobian(::jacobian(draw, n, pattern, false)) {}
};

// Runs of factorisations with the same pattern and new values (now and then
// a new pattern), each followed by solves, as the integrator makes them.
solver::NewtonLUCounts expectTheLibrarysSolutions(int n, int perColumn, int band, bool specials, unsigned seed) {
  Draw draw{std::mt19937(seed)};
  Solvers s(n);
  if (!(s.lu && s.ours && s.library && s.b && s.x)) {
    ADD_FAILURE() << "no memory for the solvers";
    return {};
  }
  EXPECT_EQ(SUNLinSolInitialize(s.lu.get()), SUNLS_SUCCESS);
  std::vector<char> pattern = randomPattern(draw, n, perColumn, band);
  // Entries below the diagonal's, as over short steps (pivots then stay).
  const auto scaled = [&](std::vector<double> j) {
    for (double& v : j) v *= 1.0 / 256.0;
    return j;
  };
  std::vector<double> j = scaled(jacobian(draw, n, pattern, specials));
  for (int factorisation = 0; factorisation < 40; ++factorisation) {
    SCOPED_TRACE("factorisation " + std::to_string(factorisation));
    if (factorisation % 10 == 9) pattern = randomPattern(draw, n, perColumn, band);
    if (factorisation % 5 == 4) j = scaled(jacobian(draw, n, pattern, specials));
    if (!s.factor(newtonMatrix(j, n, gamma(draw)))) continue;
    for (int solve = 0; solve < 3; ++solve) EXPECT_EQ(s.solveDifferences(rightSide(draw, n, specials)), 0);
  }
  return solver::newtonLUCounts(s.lu.get());
}

// Most factorisations of a sparse pattern met before go by its written
// elimination; a small system, or a pattern that fills much of the matrix,
// is factored the library's way throughout.
TEST(NewtonLU, SolvesAsTheLibraryOnSparseMatrices) {
  enum class Way { written, library, either };
  const struct {
    int n, perColumn, band;
    Way way;
  } sizes[] = {{1, 1, 0, Way::library},  {2, 1, 0, Way::library},   {7, 2, 0, Way::library},
               {32, 3, 0, Way::either},  {32, 3, 3, Way::written},  {105, 4, 0, Way::either},
               {105, 4, 4, Way::written}, {105, 40, 0, Way::library}};
  for (const auto& size : sizes) {
    SCOPED_TRACE("n " + std::to_string(size.n) + ", " + std::to_string(size.perColumn) + " per column, band " +
                 std::to_string(size.band));
    const solver::NewtonLUCounts counts = expectTheLibrarysSolutions(
        size.n, size.perColumn, size.band, false, static_cast<unsigned>(size.n * 100 + size.perColumn));
    if (size.way == Way::written) {
      EXPECT_GT(counts.byProgram, 2 * counts.byLibrary);
    } else if (size.way == Way::library) {
      EXPECT_EQ(counts.byProgram, 0);
    }
  }
}

TEST(NewtonLU, SolvesAsTheLibraryWithSpecialValues) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_GT(expectTheLibrarysSolutions(seed % 2 == 0 ? 17 : 40, 3, 2, true, seed).byProgram, 0);
  }
}

// Once the elimination of a pattern is written down, a value that is not
// finite, or one that overflows, in the matrix or the right side meets the
// zero entries the written elimination leaves out: the results stay the
// library's.
TEST(NewtonLU, SpecialValuesMeetTheZerosLeftOut) {
  Bench bench(11u, 30, 4);
  Draw& draw = bench.draw;
  Solvers& s = bench.solvers;
  ASSERT_TRUE(s.lu);
  const int n = s.n;
  std::vector<double> j = bench.jacobian;
  for (double& v : j) v *= 1.0 / 256.0;
  std::vector<std::size_t> entries;
  for (std::size_t e = 0; e < j.size(); ++e) {
    if (bench.pattern[e] != 0) entries.push_back(e);
  }
  const double specials[] = {inf, -inf, nan, 1e300, -1e300, subnormal};
  for (double special : specials) {
    for (int trial = 0; trial < 8; ++trial) {
      SCOPED_TRACE("special " + std::to_string(special) + ", trial " + std::to_string(trial));
      ASSERT_TRUE(s.factor(newtonMatrix(j, n, 1.0)));
      std::vector<double> changed = j;
      changed[entries[draw.random() % entries.size()]] = special;
      if (s.factor(newtonMatrix(changed, n, 1.0))) {
        EXPECT_EQ(s.solveDifferences(rightSide(draw, n, false)), 0);
      }
      std::vector<double> a = newtonMatrix(j, n, 1.0);
      const int diagonal = static_cast<int>(draw.random() % static_cast<unsigned>(n));
      a[static_cast<std::size_t>(diagonal * n + diagonal)] = special;  // a pivot
      if (s.factor(a)) {
        EXPECT_EQ(s.solveDifferences(rightSide(draw, n, false)), 0);
      }
      ASSERT_TRUE(s.factor(newtonMatrix(j, n, 0.5)));
      std::vector<double> rhs = rightSide(draw, n, false);
      rhs[draw.random() % rhs.size()] = special;
      EXPECT_EQ(s.solveDifferences(rhs), 0);
      EXPECT_EQ(s.solveDifferences(rightSide(draw, n, false)), 0) << "after a right side with " << special;
    }
  }
  EXPECT_GT(solver::newtonLUCounts(s.lu.get()).byProgram, 8);
}

// The step sizes change the pivots: first among three (each sequence of
// pivots comes back), then among six, more than are kept; with entries of
// few magnitudes, candidates tie (the first row wins).
TEST(NewtonLU, FollowsNewPivots) {
  Bench bench(7u, 24, 6);
  Solvers& s = bench.solvers;
  ASSERT_TRUE(s.lu);
  std::vector<double> j = bench.jacobian;
  const double few[] = {0.1, 3.0, 30.0};
  const double many[] = {0.05, 0.5, 2.0, 8.0, 30.0, 100.0};
  for (int factorisation = 0; factorisation < 60; ++factorisation) {
    if (factorisation == 30) {
      for (double& v : j) v = std::round(v * 8.0);
    }
    const double g = factorisation < 30 ? few[factorisation % 3] : many[factorisation % 6];
    if (!s.factor(newtonMatrix(j, s.n, g))) continue;
    EXPECT_EQ(s.solveDifferences(rightSide(bench.draw, s.n, false)), 0) << "factorisation " << factorisation;
  }
  EXPECT_GT(solver::newtonLUCounts(s.lu.get()).byProgram, 10);
}

// A matrix without a nonzero pivot at some step fails there, as the
// library's does (its flag is the step, from 1), and the next factors again.
TEST(NewtonLU, FailsAtTheLibrarysStep) {
  Bench bench(3u, 20, 3);
  Solvers& s = bench.solvers;
  ASSERT_TRUE(s.lu);
  const int n = s.n;
  const std::vector<double>& j = bench.jacobian;
  for (int emptyColumn : {0, 5, n - 1}) {
    ASSERT_TRUE(s.factor(newtonMatrix(j, n, 0.5)));  // its elimination is written down
    std::vector<double> a = newtonMatrix(j, n, 0.5);
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(emptyColumn * n + i)] = i % 2 == 0 ? 0.0 : -0.0;
    EXPECT_FALSE(s.factor(a));
    EXPECT_GE(SUNLinSolLastFlag(s.lu.get()), 1);
    ASSERT_TRUE(s.factor(newtonMatrix(j, n, 0.25)));
    EXPECT_EQ(s.solveDifferences(rightSide(bench.draw, n, false)), 0);
  }
}

TEST(NewtonLU, RefusesAnotherShape) {
  const solver::Context context = solver::makeContext();
  const LinearSolver lu(solver::newtonLU(4, context.get()));
  const Matrix larger(SUNDenseMatrix(5, 5, context.get()));
  ASSERT_TRUE(lu && larger);
  EXPECT_EQ(SUNLinSolSetup(lu.get(), larger.get()), SUNLS_ILL_INPUT);
  EXPECT_EQ(SUNLinSolGetType(lu.get()), SUNLINEARSOLVER_DIRECT);
  const Vector y(N_VNew_Serial(5, context.get()));
  const LinearSolver library(SUNLinSol_Dense(y.get(), larger.get(), context.get()));
  EXPECT_EQ(solver::newtonLUCounts(library.get()).byLibrary, 0) << "another solver has no counts";
}

}  // namespace
