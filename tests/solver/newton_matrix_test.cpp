// The Newton matrix's own operations against the library's dense ones, bit
// for bit, on entries and scale factors that take every path of the
// arithmetic: signed zeros, subnormals, huge values, infinities and NaN.
#include <gtest/gtest.h>

#include <sundials/sundials_context.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solver/newton_matrix.h"
#include "solver/sundials_handles.h"

namespace {

using solver::Matrix;

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double subnormal = std::numeric_limits<double>::denorm_min() * 3;

// Entries drawn from a mix of ordinary values and every special one.
std::vector<double> entries(std::size_t count, unsigned seed) {
  const double specials[] = {0.0, -0.0, 1.0, -1.0, subnormal, -subnormal, 1e308, -1e308, inf, -inf, nan};
  std::mt19937 random(seed);
  std::vector<double> values(count);
  for (double& v : values) {
    const unsigned pick = random() % 16;
    v = pick < 11 ? specials[pick] : std::ldexp(static_cast<double>(random()) / 4294967296.0 - 0.5,
                                                static_cast<int>(random() % 40) - 20);
  }
  return values;
}

void fill(SUNMatrix m, const std::vector<double>& values) {
  std::memcpy(SM_DATA_D(m), values.data(), values.size() * sizeof(double));
}

bool sameBits(SUNMatrix a, SUNMatrix b) {
  return SM_LDATA_D(a) == SM_LDATA_D(b) &&
         std::memcmp(SM_DATA_D(a), SM_DATA_D(b), static_cast<std::size_t>(SM_LDATA_D(a)) * sizeof(double)) == 0;
}

TEST(NewtonMatrix, ScaleAddIdentityGivesTheLibrarysBits) {
  const solver::Context context = solver::makeContext();
  const double scales[] = {-0.37, 2.5, -1e-300, 1e300, 0.0, -0.0, -inf, nan, -subnormal};
  const sunindextype sizes[] = {1, 7, 32};
  for (sunindextype n : sizes) {
    for (double c : scales) {
      SCOPED_TRACE("n " + std::to_string(n) + ", c " + std::to_string(c));
      const std::vector<double> values = entries(static_cast<std::size_t>(n * n), static_cast<unsigned>(n));
      Matrix ours(solver::newtonMatrix(n, context.get()));
      Matrix library(SUNDenseMatrix(n, n, context.get()));
      ASSERT_TRUE(ours && library);
      fill(ours.get(), values);
      fill(library.get(), values);
      ASSERT_EQ(SUNMatScaleAddI(c, ours.get()), SUNMAT_SUCCESS);
      ASSERT_EQ(SUNMatScaleAddI_Dense(c, library.get()), SUNMAT_SUCCESS);
      EXPECT_TRUE(sameBits(ours.get(), library.get()));
    }
  }
}

// Copies both ways between a matrix and its clone (the solver's saved
// Jacobian is one) keep every bit, and the clone computes as the original.
TEST(NewtonMatrix, CopiesAndClonesKeepEveryBit) {
  const solver::Context context = solver::makeContext();
  const sunindextype n = 9;
  Matrix ours(solver::newtonMatrix(n, context.get()));
  ASSERT_TRUE(ours);
  fill(ours.get(), entries(static_cast<std::size_t>(n * n), 5u));
  Matrix clone(SUNMatClone(ours.get()));
  ASSERT_TRUE(clone);
  ASSERT_EQ(SUNMatCopy(ours.get(), clone.get()), SUNMAT_SUCCESS);
  EXPECT_TRUE(sameBits(ours.get(), clone.get()));
  fill(clone.get(), entries(static_cast<std::size_t>(n * n), 6u));
  ASSERT_EQ(SUNMatCopy(clone.get(), ours.get()), SUNMAT_SUCCESS);
  EXPECT_TRUE(sameBits(ours.get(), clone.get()));

  Matrix library(SUNDenseMatrix(n, n, context.get()));
  ASSERT_TRUE(library);
  ASSERT_EQ(SUNMatCopy_Dense(ours.get(), library.get()), SUNMAT_SUCCESS);
  ASSERT_EQ(SUNMatScaleAddI(-0.25, clone.get()), SUNMAT_SUCCESS);
  ASSERT_EQ(SUNMatScaleAddI_Dense(-0.25, library.get()), SUNMAT_SUCCESS);
  EXPECT_TRUE(sameBits(clone.get(), library.get()));
}

// A copy between matrices of other shapes is refused, as the library's is,
// and leaves the target as it was.
TEST(NewtonMatrix, ACopyToAnotherShapeIsRefused) {
  const solver::Context context = solver::makeContext();
  Matrix ours(solver::newtonMatrix(3, context.get()));
  Matrix larger(SUNDenseMatrix(4, 4, context.get()));
  Matrix wide(SUNDenseMatrix(3, 4, context.get()));
  ASSERT_TRUE(ours && larger && wide);
  fill(ours.get(), entries(9, 7u));
  fill(larger.get(), std::vector<double>(16, 2.0));
  EXPECT_EQ(SUNMatCopy(ours.get(), larger.get()), SUNMAT_ILL_INPUT);
  EXPECT_EQ(SUNMatCopy(ours.get(), wide.get()), SUNMAT_ILL_INPUT);
  EXPECT_EQ(SM_DATA_D(larger.get())[15], 2.0);
}

}  // namespace
