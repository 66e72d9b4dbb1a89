// I = penrank(f, phi, pf): stochastic ranking of a constrained population,
// a bubble sort whose comparisons the host's random draws steer.
#include <climits>
#include <cstddef>
#include <string>
#include <utility>

#include "host/arrays.h"
#include "host/entry.h"
#include "host/error.h"
#include "operators/draw_uniform.h"

namespace {

[[noreturn]] void refuse(const std::string& text) { host::fail("penrank:badArgument", text); }

// Everything below reads f, phi and pf as plain doubles, n values deep.
void checkArguments(const mxArray* f, const mxArray* phi, const mxArray* pf) {
  if (!host::isRealFullDouble(f)) refuse("f must be a real, full double array");
  if (!host::isRealFullDouble(phi)) refuse("phi must be a real, full double array");
  if (!host::isRealFullDouble(pf)) refuse("pf must be a real, full double value");
  const std::size_t n = mxGetM(f);
  if (n > static_cast<std::size_t>(INT_MAX))
    refuse("f must have fewer than 2^31 rows (got " + std::to_string(n) + ")");
  if (host::elementCount(f) < n) {
    refuse("f must have at least one column (got " + std::to_string(n) + "x0)");
  }
  if (host::elementCount(phi) < n) {
    refuse("phi must hold at least " + std::to_string(n) + " values, one per row of f (got " +
           std::to_string(host::elementCount(phi)) + ")");
  }
  if (host::elementCount(pf) == 0) refuse("pf must not be empty");
}

// One pass over the neighbour pairs of rank, pair j steered by u[j]; returns
// whether it exchanged any. Comparisons with NaN are false and exchange nothing.
bool sweep(double* rank, int n, const double* f, const double* phi, double pf, const double* u) {
  bool exchanged = false;
  for (int j = 0; j + 1 < n; ++j) {
    const int a = static_cast<int>(rank[j]) - 1;
    const int b = static_cast<int>(rank[j + 1]) - 1;
    const bool byObjective = (phi[a] == phi[b] && phi[a] == 0.0) || u[j] < pf;
    if (byObjective ? f[a] > f[b] : phi[a] > phi[b]) {
      std::swap(rank[j], rank[j + 1]);
      exchanged = true;
    }
  }
  return exchanged;
}

void rankPopulation(int /*nlhs*/, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs != 3) host::fail("", "usage: I = penrank(f,phi,pf) ;");
  checkArguments(prhs[0], prhs[1], prhs[2]);
  const int n = static_cast<int>(mxGetM(prhs[0]));
  const double* f = mxGetPr(prhs[0]);
  const double* phi = mxGetPr(prhs[1]);
  const double pf = mxGetPr(prhs[2])[0];

  plhs[0] = mxCreateDoubleMatrix(n, 1, mxREAL);
  double* rank = mxGetPr(plhs[0]);
  for (int j = 0; j < n; ++j) rank[j] = j + 1;
  if (n == 0) return;  // nothing to rank, and no block of -1 draws to ask for

  operators::DrawBlock draws(n - 1);
  // Every sweep draws afresh, the last one too; at most n sweeps.
  for (int sweeps = 1;; ++sweeps) {
    operators::drawUniform(draws.data(), n - 1, "penrank");
    if (!sweep(rank, n, f, phi, pf, draws.data()) || sweeps == n) break;
  }
}

}  // namespace

PLUGIN_ENTRY void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  host::runEntry("penrank", rankPopulation, nlhs, plhs, nrhs, prhs);
}
