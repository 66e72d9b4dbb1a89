/*
 * Runs the compiled-in model's right-hand side on plain vectors by wrapping their storage in
 * SUNDIALS serial vectors, either for a single evaluation or under a CVODES integration. Inputs
 * are copied first, because the wrappers need writable memory and do not own it. Random points
 * depend only on their seeds, the model's sizes and the standard library. What a derivative reads
 * is found by poisoning one input at a time with NaN, and conservation laws are summed over states
 * or over derivatives.
 */
#include "model_support.h"

#include <cvodes/cvodes.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <cmath>
#include <stdexcept>

#include "solver/sundials_handles.h"

namespace odetest {

Values evaluate(const Values& x, const Values& p, double t, int* result) {
  solver::Context context = solver::makeContext();
  Values state(x);
  // Starts at -1 rather than 0, so an entry the right-hand side fails to write does not pass for a
  // zero derivative.
  Values slope(x.size(), -1.0);
  Values params(p);
  solver::Vector y(N_VMake_Serial(static_cast<sunindextype>(state.size()), state.data(), context.get()));
  solver::Vector ydot(N_VMake_Serial(static_cast<sunindextype>(slope.size()), slope.data(), context.get()));
  const int r = chosenModel().rhs(t, y.get(), ydot.get(), params.data());
  if (result != nullptr) *result = r;
  return slope;
}

// Takes one evaluation for the row count and one per input. For a row p32 * x4, poisoning x4 puts
// 4 in its state set. The point itself must give no NaN, or that row would be marked for every
// input.
ReadSets probeReads(const Rhs& rhs, const Values& x, const Values& p) {
  ReadSets reads;
  const std::size_t rows = rhs(x, p).size();
  reads.states.resize(rows);
  reads.params.resize(rows);
  const auto mark = [&](std::vector<std::set<int>>& sets, const Values& d, std::size_t input) {
    for (std::size_t i = 0; i < rows; ++i) {
      if (std::isnan(d[i])) sets[i].insert(static_cast<int>(input + 1));
    }
  };
  for (std::size_t k = 0; k < x.size(); ++k) {
    Values poisoned(x);
    poisoned[k] = NAN;
    mark(reads.states, rhs(poisoned, p), k);
  }
  for (std::size_t k = 0; k < p.size(); ++k) {
    Values poisoned(p);
    poisoned[k] = NAN;
    mark(reads.params, rhs(x, poisoned), k);
  }
  return reads;
}

Values spread(std::size_t count, std::mt19937& generator, double low, double high) {
  // Draws the exponent evenly, so each decade is equally likely: bounds 1e-3 and 1e2 give
  // exponents from -3 to 2. Both bounds must be positive.
  std::uniform_real_distribution<double> exponent(std::log10(low), std::log10(high));
  Values v(count);
  for (double& e : v) e = std::pow(10.0, exponent(generator));
  return v;
}

std::vector<Point> samplePoints(const std::vector<unsigned>& seeds) {
  std::vector<Point> all;
  for (unsigned seed : seeds) {
    // A fresh generator per seed makes a point independent of the other seeds in the list. The
    // states are drawn before the parameters, and swapping the two would change every point.
    std::mt19937 generator(seed);
    Values x = spread(static_cast<std::size_t>(chosenModel().stateCount), generator);
    Values p = spread(static_cast<std::size_t>(chosenModel().paramCount), generator);
    all.push_back({x, p});
  }
  return all;
}

std::vector<Values> continuousRun(const Values& start, const Values& params, double dt, int steps,
                                  double relativeTolerance, double absoluteTolerance) {
  const auto n = static_cast<sunindextype>(start.size());
  solver::Context context = solver::makeContext();
  Values state(start);
  Values userData(params);
  solver::Vector y(N_VMake_Serial(n, state.data(), context.get()));
  solver::SolverMemory memory(CVodeCreate(CV_BDF, context.get()));
  solver::Matrix matrix(SUNDenseMatrix(n, n, context.get()));
  solver::LinearSolver solver(SUNLinSol_Dense(y.get(), matrix.get(), context.get()));
  // CVodeInit has to come first, since the later calls need an initialised solver; || keeps that
  // order and stops at the first failure.
  if (CVodeInit(memory.get(), chosenModel().rhs, 0.0, y.get()) != 0 ||
      CVodeSStolerances(memory.get(), relativeTolerance, absoluteTolerance) != 0 ||
      CVodeSetMaxNumSteps(memory.get(), 1000000) != 0 ||
      CVodeSetLinearSolver(memory.get(), solver.get(), matrix.get()) != 0 ||
      CVodeSetUserData(memory.get(), userData.data()) != 0) {
    throw std::runtime_error("reference solver set-up failed");
  }
  std::vector<Values> rows{start};
  for (int k = 1; k <= steps; ++k) {
    sunrealtype reached = 0;
    // Only negative codes are errors. Computing k * dt afresh avoids the rounding that repeated
    // addition would pile up.
    if (CVode(memory.get(), k * dt, y.get(), &reached, CV_NORMAL) < 0) {
      throw std::runtime_error("reference solve failed at step " + std::to_string(k));
    }
    // y wraps state's storage, so state already holds the solution at this output time.
    rows.push_back(state);
  }
  return rows;
}

double total(const Law& law, const Values& x) {
  double sum = 0;
  for (const auto& [state, weight] : law.terms) sum += weight * x[static_cast<std::size_t>(state - 1)];
  return sum;
}

// The magnitude gives a scale for judging how close to 0 the sum is: terms 5, -6 and 1 sum to 0
// with magnitude 12. The pointer must not be null.
double totalRate(const Law& law, const Values& dxdt, double* magnitude) {
  *magnitude = 0;
  double sum = 0;
  for (const auto& [state, weight] : law.terms) {
    const double term = weight * dxdt[static_cast<std::size_t>(state - 1)];
    sum += term;
    *magnitude += std::fabs(term);
  }
  return sum;
}

}  // namespace odetest
