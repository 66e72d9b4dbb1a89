// eta = blendstep(eta): every entry becomes the mean of itself and the entry
// of a randomly chosen row in the same column.
#include <climits>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "host/error.h"
#include "host/plugin.h"
#include "operators/draw_uniform.h"

namespace {

[[noreturn]] void refuse(const std::string& text) { host::fail("blendstep:badArgument", text); }

// Entry p = i + j*m of out averages eta(p) with the entry of row
// floor(m*u(p)) of column j; u in [0, 1) keeps that row inside the column.
// Only input values are read, so the visiting order (storage order here, for
// the cache) does not change the result.
void blend(const double* eta, int m, int n, const double* u, double* out) {
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < m; ++i) {
      const int p = i + j * m;
      const int k = static_cast<int>(std::floor(static_cast<double>(m) * u[p]));
      out[p] = (eta[k + j * m] + eta[p]) * 0.5;
    }
  }
}

void blendWithPartners(const host::Arguments& in, host::Results& out) {
  if (in.count() < 1) host::fail("", "usage: eta = blendstep(eta);");
  const host::ArrayView eta = in[0];
  if (!eta.isRealFullDouble()) refuse("eta must be a real, full double matrix");
  // Rows, columns and entries all cross the host boundary as 32-bit ints.
  const std::size_t entries = eta.count();
  const std::size_t limit = static_cast<std::size_t>(INT_MAX);
  if (entries > limit || eta.rows() > limit || eta.columns() > limit) {
    refuse("eta must have fewer than 2^31 entries, rows and columns (got " + std::to_string(eta.rows()) +
           "x" + std::to_string(eta.columns()) + ")");
  }
  const int m = static_cast<int>(eta.rows());
  const int n = static_cast<int>(eta.columns());
  const int count = static_cast<int>(entries);

  // The result has the input's shape, every dimension of it.
  host::OwnedArray result = host::OwnedArray::doubleArray(eta.dimensions());
  operators::DrawBlock draws(count);
  operators::drawUniform(draws.data(), count, "blendstep");
  blend(eta.doubles(), m, n, draws.data(), result.doubles());
  out.set(0, std::move(result));
}

}  // namespace

HOST_PLUGIN("blendstep", blendWithPartners)
