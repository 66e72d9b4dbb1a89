// Runs cvode_sim inside a stand-in host call, as the plug-in entry does, so
// that its console text, its errors and what it leaves behind are seen.
#pragma once

#include <cvodes/cvodes.h>

#include <vector>

#include "host/entry.h"
#include "host/standin/standin_host.h"
#include "ode/model.h"

namespace odetest {

struct Simulation {
  standin::CallResult call;
  std::vector<double> out;  // count rows of STATE_COUNT values, then one guard row
  bool inputsUnchanged = false;  // grid, start and params as they were before the call
};

// out starts filled with guard so that untouched places show.
constexpr double guard = -12345.0;

namespace detail {

// The entry's body with the right-hand side chosen: cvode_sim(grid, count,
// start, params, rhs, out) with out as the call's result.
void runDriver(CVRhsFn rhs, mxArray* plhs[], const mxArray* prhs[]);

template <CVRhsFn rhs>
void driverBody(int, mxArray* plhs[], int, const mxArray* prhs[]) {
  runDriver(rhs, plhs, prhs);
}

template <CVRhsFn rhs>
void driverEntry(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  host::runEntry("simulate", driverBody<rhs>, nlhs, plhs, nrhs, prhs);
}

Simulation callDriver(standin::MexFunction entry, const std::vector<double>& grid, int count,
                      const std::vector<double>& start, const std::vector<double>& params);

}  // namespace detail

template <CVRhsFn rhs = odefun>
Simulation simulate(const std::vector<double>& grid, int count, const std::vector<double>& start,
                    const std::vector<double>& params) {
  return detail::callDriver(detail::driverEntry<rhs>, grid, count, start, params);
}

// The states reached by steps restarted integrations of length dt, chained
// as the plug-in's run loop chains them: row 0 is start, row k the state
// after k steps. Stops early at a failed step.
std::vector<std::vector<double>> stepwise(const std::vector<double>& start,
                                          const std::vector<double>& params, double dt, int steps);

}  // namespace odetest
