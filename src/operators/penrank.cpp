// I = penrank(f, phi, pf): stochastic ranking of a constrained population,
// a bubble sort whose comparisons the host's random draws steer.
#include <climits>
#include <cstddef>
#include <string>
#include <utility>

#include "host/error.h"
#include "host/interrupt.h"
#include "host/plugin.h"
#include "operators/draw_uniform.h"

namespace {

[[noreturn]] void refuse(const std::string& text) { host::fail("penrank:badArgument", text); }

// Everything below reads f, phi and pf as plain doubles, n values deep.
void checkArguments(host::ArrayView f, host::ArrayView phi, host::ArrayView pf) {
  if (!f.isRealFullDouble()) refuse("f must be a real, full double array");
  if (!phi.isRealFullDouble()) refuse("phi must be a real, full double array");
  if (!pf.isRealFullDouble()) refuse("pf must be a real, full double value");
  const std::size_t n = f.rows();
  if (n > static_cast<std::size_t>(INT_MAX))
    refuse("f must have fewer than 2^31 rows (got " + std::to_string(n) + ")");
  if (f.count() < n) {
    refuse("f must have at least one column (got " + std::to_string(n) + "x0)");
  }
  if (phi.count() < n) {
    refuse("phi must hold at least " + std::to_string(n) + " values, one per row of f (got " +
           std::to_string(phi.count()) + ")");
  }
  if (pf.count() == 0) refuse("pf must not be empty");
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

void rankPopulation(const host::Arguments& in, host::Results& out) {
  if (in.count() != 3) host::fail("", "usage: I = penrank(f,phi,pf) ;");
  checkArguments(in[0], in[1], in[2]);
  const int n = static_cast<int>(in[0].rows());
  const double* f = in[0].doubles();
  const double* phi = in[1].doubles();
  const double pf = in[2].doubles()[0];

  host::OwnedArray result = host::OwnedArray::doubleMatrix(n, 1);
  double* rank = result.doubles();
  for (int j = 0; j < n; ++j) rank[j] = j + 1;
  if (n == 0) {  // nothing to rank, and no block of -1 draws to ask for
    out.set(0, std::move(result));
    return;
  }

  operators::DrawBlock draws(n - 1);
  // Every sweep draws afresh, the last one too; at most n sweeps.
  for (int sweeps = 1;; ++sweeps) {
    // Up to n sweeps of n draws: Ctrl-C is asked about once per sweep.
    if (host::interruptRequested()) host::fail("penrank:interrupted", "interrupted");
    operators::drawUniform(draws.data(), n - 1, "penrank");
    if (!sweep(rank, n, f, phi, pf, draws.data()) || sweeps == n) break;
  }
  out.set(0, std::move(result));
}

}  // namespace

HOST_PLUGIN("penrank", rankPopulation)
