#include "ode/cvode_sim.h"

#include <cvodes/cvodes.h>
#include <nvector/nvector_serial.h>

#include <algorithm>
#include <cstddef>

#include "host/error.h"
#include "host/mex_api.h"
#include "ode/model.h"
#include "ode/solver_setup.h"

void cvode_sim(const double* grid, int count, const double* start, const double* params,
               CVRhsFn rhs, double* out) {
  const auto states = static_cast<std::size_t>(STATE_COUNT);
  ode::Solver s;
  try {
    ode::setUpSolver(s, start, params, rhs);
  } catch (const ode::SolverSetupError& e) {
    // host::fail throws, so s is freed before the host's error call is made.
    host::fail("", e.what());
  }
  std::copy(start, start + states, out);
  const double* const reached = NV_DATA_S(s.vector.get());
  for (int r = 1; r < count; ++r) {
    sunrealtype time = ode::startTime;
    // CV_NORMAL: integrate past grid[r] and interpolate the state there.
    if (CVode(s.memory.get(), grid[r], s.vector.get(), &time, CV_NORMAL) < 0) {
      mexPrintf("Error...\n");
    }
    // Whatever the solver holds, even after a failure, becomes row r.
    std::copy(reached, reached + states, out + static_cast<std::size_t>(r) * states);
  }
}
