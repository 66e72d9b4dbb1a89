// The fast mode's vector operations (solver/fast_vector.h) against the
// library's serial vector with its default operations: the same bits for
// every linear sum the integrator may ask for (in place on either operand or
// into a third vector, factors 1, -1 and others), for the fused sums and
// combinations of several vectors, and for the error weights of scalar
// tolerances (solver/error_weights.h) against the library's passes.
#include <gtest/gtest.h>

#include <nvector/nvector_serial.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "solver/error_weights.h"
#include "solver/fast_vector.h"
#include "solver/sundials_handles.h"

namespace {

using Values = std::vector<double>;

constexpr int kLength = 37;  // odd, so that vectorised loops leave a rest

// Vectors of either kind, filled alike.
class Pair {
 public:
  Pair(int count, SUNContext context) {
    std::mt19937 generator(5u);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    for (int v = 0; v < count; ++v) {
      Values data(kLength);
      for (double& x : data) x = value(generator);
      library.emplace_back(N_VNew_Serial(kLength, context));
      std::copy(data.begin(), data.end(), NV_DATA_S(library.back().get()));
    }
    solver::Vector model(N_VNew_Serial(kLength, context));
    solver::useFastVectorOperations(model.get());
    for (int v = 0; v < count; ++v) {
      fast.emplace_back(N_VClone(model.get()));
      std::copy(NV_DATA_S(library[static_cast<std::size_t>(v)].get()),
                NV_DATA_S(library[static_cast<std::size_t>(v)].get()) + kLength, NV_DATA_S(fast.back().get()));
    }
  }
  N_Vector lib(int v) const { return library[static_cast<std::size_t>(v)].get(); }
  N_Vector own(int v) const { return fast[static_cast<std::size_t>(v)].get(); }
  void expectSameBits(int count) const {
    for (int v = 0; v < count; ++v) {
      EXPECT_EQ(std::memcmp(NV_DATA_S(lib(v)), NV_DATA_S(own(v)), kLength * sizeof(double)), 0) << "vector " << v;
    }
  }

 private:
  std::vector<solver::Vector> library;
  std::vector<solver::Vector> fast;
};

TEST(FastVector, LinearSumsHaveTheLibrarysBits) {
  const solver::Context context = solver::makeContext();
  const double factors[] = {1.0, -1.0, 0.37, -2.5};
  // Where the result goes: 0 into x, 1 into y, 2 into a third vector.
  for (int target = 0; target < 3; ++target) {
    for (double a : factors) {
      for (double b : factors) {
        SCOPED_TRACE("a " + std::to_string(a) + ", b " + std::to_string(b) + ", into " + std::to_string(target));
        const Pair v(3, context.get());
        N_VLinearSum(a, v.lib(0), b, v.lib(1), v.lib(target));
        N_VLinearSum(a, v.own(0), b, v.own(1), v.own(target));
        v.expectSameBits(3);
      }
    }
  }
}

TEST(FastVector, FusedSumsAndCombinationsHaveTheLibrarysBits) {
  const solver::Context context = solver::makeContext();
  const double factors[] = {1.0, -0.25, 3.5, 1.0, -1.0};
  for (int count = 1; count <= 5; ++count) {
    SCOPED_TRACE(std::to_string(count) + " vectors");
    {
      // z_i = a_i x + y_i, in place, as the integrator updates its history.
      const Pair v(count + 1, context.get());
      std::vector<N_Vector> libY, ownY;
      for (int i = 1; i <= count; ++i) libY.push_back(v.lib(i)), ownY.push_back(v.own(i));
      double a[5];
      std::copy(factors, factors + count, a);
      ASSERT_EQ(N_VScaleAddMulti(count, a, v.lib(0), libY.data(), libY.data()), 0);
      ASSERT_EQ(N_VScaleAddMulti(count, a, v.own(0), ownY.data(), ownY.data()), 0);
      v.expectSameBits(count + 1);
    }
    {
      // z = sum c_i x_i into a vector of its own, and into the first x.
      for (bool inPlace : {false, true}) {
        const Pair v(count + 1, context.get());
        std::vector<N_Vector> libX, ownX;
        for (int i = 0; i < count; ++i) libX.push_back(v.lib(i)), ownX.push_back(v.own(i));
        double c[5];
        std::copy(factors, factors + count, c);
        ASSERT_EQ(N_VLinearCombination(count, c, libX.data(), inPlace ? v.lib(0) : v.lib(count)), 0);
        ASSERT_EQ(N_VLinearCombination(count, c, ownX.data(), inPlace ? v.own(0) : v.own(count)), 0);
        v.expectSameBits(count + 1);
      }
    }
  }
}

// The library's weights, as its integrator forms them for scalar
// tolerances: |y|, scaled by reltol, abstol added, inverted.
TEST(FastVector, ErrorWeightsHaveTheLibrarysBits) {
  const solver::Context context = solver::makeContext();
  const Pair v(3, context.get());
  double* y = NV_DATA_S(v.lib(0));
  y[0] = 0.0;
  y[1] = -0.0;
  y[2] = 1e300;
  y[3] = -4.9e-324;
  y[4] = std::numeric_limits<double>::quiet_NaN();
  y[5] = -std::numeric_limits<double>::infinity();
  struct Tolerances {
    double relative;
    double absolute;
  };
  for (const Tolerances t : {Tolerances{1e-6, 1e-10}, Tolerances{1.0, 1e-3}, Tolerances{0.3, 7.0}}) {
    SCOPED_TRACE("reltol " + std::to_string(t.relative) + ", abstol " + std::to_string(t.absolute));
    N_VAbs(v.lib(0), v.lib(1));
    N_VScale(t.relative, v.lib(1), v.lib(1));
    N_VAddConst(v.lib(1), t.absolute, v.lib(1));
    N_VInv(v.lib(1), v.lib(2));
    solver::scalarToleranceWeights(v.lib(0), v.own(2), t.relative, t.absolute);
    EXPECT_EQ(std::memcmp(NV_DATA_S(v.lib(2)), NV_DATA_S(v.own(2)), kLength * sizeof(double)), 0);
  }
}

}  // namespace
