// The exact Jacobian that forward differentiation of a templated odefun
// gives (solver/exact_jacobian.h), for every registered model that has one:
// its values are odefun's own to the last bit, its entries agree with
// difference quotients on random states, and its pattern holds every entry
// that is not an exact zero.
#include <gtest/gtest.h>

#include <nvector/nvector_serial.h>
#include <sunmatrix/sunmatrix_sparse.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "data_file.h"
#include "models/chosen_model.h"
#include "models/dual.h"
#include "models/model_arrays.h"
#include "solver/exact_jacobian.h"
#include "solver/jacobian_pattern.h"
#include "solver/sundials_handles.h"

namespace {

using Values = std::vector<double>;

// The model's derivative at x, by its plain odefun.
Values slope(const Values& params, const Values& x) {
  const models::Model& m = chosenModel();
  Values in(x), out(x.size());
  const solver::Context context = solver::makeContext();
  const solver::Vector y(N_VMake_Serial(m.stateCount, in.data(), context.get()));
  const solver::Vector ydot(N_VMake_Serial(m.stateCount, out.data(), context.get()));
  EXPECT_EQ(m.rhs(0.0, y.get(), ydot.get(), const_cast<double*>(params.data())), 0);
  return out;
}

// Random states around the default one: each value scaled by a factor of up
// to 4 either way, and kept away from 0 so that difference quotients stay
// inside the positive states the models are written for.
std::vector<Values> randomStates(unsigned seed, int count) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> logFactor(-std::log(4.0), std::log(4.0));
  const Values x0 = support::loadDataFile(START_FILE);
  std::vector<Values> states;
  for (int k = 0; k < count; ++k) {
    Values x(x0);
    for (double& v : x) v = (std::fabs(v) + 0.05) * std::exp(logFactor(generator));
    states.push_back(x);
  }
  return states;
}

// Entry (i, j) of the exact Jacobian in a dense, column-major table.
struct DenseJacobian {
  int n;
  Values entries;
  double operator()(int i, int j) const { return entries[static_cast<std::size_t>(j * n + i)]; }
};

DenseJacobian exactJacobian(const Values& params, const Values& x) {
  const models::Model& m = chosenModel();
  solver::ExactJacobian jacobian(m, params.data(), solver::tracedPattern(m, params.data(), x.data()));
  Values compressed(jacobian.rows().size());
  EXPECT_EQ(jacobian.evaluate(0.0, x.data(), compressed.data()), 0);
  DenseJacobian dense{m.stateCount, Values(static_cast<std::size_t>(m.stateCount * m.stateCount), 0.0)};
  for (int j = 0; j < m.stateCount; ++j) {
    for (sunindextype k = jacobian.columnStarts()[j]; k < jacobian.columnStarts()[j + 1]; ++k) {
      dense.entries[static_cast<std::size_t>(j * m.stateCount + jacobian.rows()[k])] = compressed[k];
    }
  }
  return dense;
}

class ExactJacobian : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!chosenModel().derivatives.exact()) GTEST_SKIP() << chosenModel().name << " is in the plain form";
    params = support::loadDataFile(PARAMS_FILE);
  }
  Values params;
};

TEST_F(ExactJacobian, DualValuesAreOdefunsOwnBits) {
  const models::Model& m = chosenModel();
  for (const Values& x : randomStates(11u, 4)) {
    std::vector<models::Dual> in(x.begin(), x.end()), out(x.size());
    in[0].slope = 1.0;
    ASSERT_EQ(m.derivatives.dual(0.0, {in.data()}, {params.data()}, {out.data()}), 0);
    const Values plain = slope(params, x);
    for (std::size_t i = 0; i < x.size(); ++i) {
      EXPECT_EQ(std::memcmp(&out[i].value, &plain[i], sizeof(double)), 0) << "row " << i + 1;
    }
  }
}

// Difference quotients of width h (forward, or central where `central`)
// against the exact entries: agreement to the quotients' own error, measured
// against the largest entry of the row, and exact zeros outside the pattern.
TEST_F(ExactJacobian, AgreesWithDifferenceQuotientsOnRandomStates) {
  const models::Model& m = chosenModel();
  struct Case {
    bool central;
    double relativeStep;
    double tolerance;
  };
  const Case cases[] = {{false, 1e-7, 1e-4}, {true, 1e-5, 1e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.central ? "central differences" : "forward differences");
    for (const Values& x : randomStates(c.central ? 23u : 37u, 5)) {
      const DenseJacobian exact = exactJacobian(params, x);
      const solver::JacobianPattern pattern = solver::tracedPattern(m, params.data(), x.data());
      const Values base = slope(params, x);
      for (int j = 0; j < m.stateCount; ++j) {
        const auto col = static_cast<std::size_t>(j);
        const double h = c.relativeStep * std::max(std::fabs(x[col]), 1e-3);
        Values up(x), down(x);
        up[col] += h;
        down[col] -= c.central ? h : 0.0;
        const Values fUp = slope(params, up);
        const Values fDown = c.central ? slope(params, down) : base;
        const double width = up[col] - down[col];
        const std::vector<int>& rows = pattern.rowsOfColumn[col];
        for (int i = 0; i < m.stateCount; ++i) {
          const auto row = static_cast<std::size_t>(i);
          const double quotient = (fUp[row] - fDown[row]) / width;
          if (!std::binary_search(rows.begin(), rows.end(), i)) {
            EXPECT_EQ(fUp[row] - fDown[row], 0.0) << "entry (" << i + 1 << ", " << j + 1 << ") outside the pattern";
            EXPECT_EQ(exact(i, j), 0.0);
            continue;
          }
          double rowScale = 0;
          for (int k = 0; k < m.stateCount; ++k) rowScale = std::max(rowScale, std::fabs(exact(i, k)));
          EXPECT_NEAR(exact(i, j), quotient, c.tolerance * (rowScale + std::fabs(quotient)) + 1e-12)
              << "entry (" << i + 1 << ", " << j + 1 << ")";
        }
      }
    }
  }
}

// The fast mode's Newton matrix I - gamma J, formed from the Jacobian the
// object keeps, has the bits of the library's forming of it from a sparse
// matrix holding that Jacobian; without a renewal the kept Jacobian serves,
// whatever state is given.
TEST_F(ExactJacobian, NewtonEntriesAreTheLibrarysFormingFromTheKeptJacobian) {
  const models::Model& m = chosenModel();
  const std::vector<Values> states = randomStates(41u, 2);
  solver::ExactJacobian jacobian(m, params.data(), solver::tracedPattern(m, params.data(), states[0].data()));
  const std::size_t entries = jacobian.rows().size();
  Values atFirst(entries);
  ASSERT_EQ(jacobian.evaluate(0.0, states[0].data(), atFirst.data()), 0);
  const solver::Context context = solver::makeContext();
  const auto libraryForming = [&](double gamma) {
    const solver::Matrix a(SUNSparseMatrix(m.stateCount, m.stateCount, static_cast<sunindextype>(entries), CSC_MAT,
                                           context.get()));
    std::copy(jacobian.columnStarts().begin(), jacobian.columnStarts().end(), SM_INDEXPTRS_S(a.get()));
    std::copy(jacobian.rows().begin(), jacobian.rows().end(), SM_INDEXVALS_S(a.get()));
    std::copy(atFirst.begin(), atFirst.end(), SM_DATA_S(a.get()));
    EXPECT_EQ(SUNMatScaleAddI(-gamma, a.get()), 0);
    return Values(SM_DATA_S(a.get()), SM_DATA_S(a.get()) + entries);
  };
  EXPECT_FALSE(jacobian.holdsJacobian());
  Values formed(entries);
  ASSERT_EQ(jacobian.newtonEntries(0.0, states[0].data(), true, 0.37, formed.data()), 0);
  EXPECT_TRUE(jacobian.holdsJacobian());
  EXPECT_EQ(std::memcmp(formed.data(), libraryForming(0.37).data(), entries * sizeof(double)), 0);
  ASSERT_EQ(jacobian.newtonEntries(0.0, states[1].data(), false, 2.9e-3, formed.data()), 0);
  EXPECT_EQ(std::memcmp(formed.data(), libraryForming(2.9e-3).data(), entries * sizeof(double)), 0);
}

// For a straight-line odefun, NaN probing finds which states each derivative
// reads; tracing must find the same entries.
TEST_F(ExactJacobian, PatternIsTheProbedOneForStraightLineModels) {
  const models::Model& m = chosenModel();
  if (!m.straightLineRhs) GTEST_SKIP() << m.name << " does not declare a straight-line odefun";
  const Values x0 = support::loadDataFile(START_FILE);
  EXPECT_EQ(solver::tracedPattern(m, params.data(), x0.data()).rowsOfColumn,
            solver::probeJacobianPattern(m, params.data(), x0.data()).rowsOfColumn);
}

}  // namespace
