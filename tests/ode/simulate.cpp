#include "simulate.h"

#include <algorithm>
#include <cstddef>

#include "ode/cvode_sim.h"

namespace odetest {
namespace detail {

void runDriver(CVRhsFn rhs, mxArray* plhs[], const mxArray* prhs[]) {
  const int count = static_cast<int>(mxGetScalar(prhs[1]));
  // Keeps one row even for a count of 0 and adds the guard row: count 2 gives 3 rows.
  const int rows = std::max(count, 1) + 1;
  plhs[0] = mxCreateDoubleMatrix(STATE_COUNT, rows, mxREAL);
  double* out = mxGetPr(plhs[0]);
  std::fill(out, out + static_cast<std::size_t>(STATE_COUNT) * static_cast<std::size_t>(rows), guard);
  cvode_sim(mxGetPr(prhs[0]), count, mxGetPr(prhs[2]), mxGetPr(prhs[3]), rhs, out);
}

Simulation callDriver(standin::MexFunction entry, const std::vector<double>& grid, int count,
                      const std::vector<double>& start, const std::vector<double>& params) {
  standin::Host host;
  standin::Array gridArg = standin::row(grid);
  standin::Array countArg = standin::scalar(count);
  standin::Array startArg = standin::row(start);
  standin::Array paramsArg = standin::row(params);
  Simulation s;
  s.call = host.call("simulate", entry, 1,
                     {gridArg.get(), countArg.get(), startArg.get(), paramsArg.get()});
  if (s.call.out() != nullptr) s.out = standin::values(s.call.out());
  s.inputsUnchanged = standin::values(gridArg.get()) == grid &&
                      standin::values(startArg.get()) == start &&
                      standin::values(paramsArg.get()) == params;
  return s;
}

}  // namespace detail

std::vector<std::vector<double>> stepwise(const std::vector<double>& start,
                                          const std::vector<double>& params, double dt, int steps) {
  const auto n = static_cast<std::ptrdiff_t>(STATE_COUNT);
  std::vector<std::vector<double>> states{start};
  for (int k = 1; k <= steps; ++k) {
    const Simulation s = simulate({0.0, dt}, 2, states.back(), params);
    if (s.call.failed || !s.call.printed.empty()) break;
    // Of the three rows returned, the second, [n, 2n), is the state at dt; it starts the next
    // step.
    states.emplace_back(s.out.begin() + n, s.out.begin() + 2 * n);
  }
  return states;
}

}  // namespace odetest
