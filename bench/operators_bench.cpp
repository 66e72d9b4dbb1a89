// penrank and blendstep calls per second through the stand-in host, on
// realistic data: normal objectives with about half of the candidates
// feasible and pf = 0.45; normal strategy parameters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/standin/standin_host.h"
#include "plugin_calls.h"

namespace {

// Draws advance the caller's generator, so the order of calls decides which numbers each array
// gets.
std::vector<double> normals(std::mt19937& generator, int count) {
  std::normal_distribution<double> normal;
  std::vector<double> v(static_cast<std::size_t>(count));
  for (double& x : v) x = normal(generator);
  return v;
}

// The plug-in object is static because the library may enter this function several times per size;
// it is constructed once. The fixed seed gives each entry the same data for a given n, provided
// phi stays drawn before f.
void penrankCalls(benchmark::State& state) {
  static const standin::Plugin plugin(PENRANK_PATH);
  const int n = static_cast<int>(state.range(0));
  std::mt19937 generator(7);
  std::vector<double> phi = normals(generator, n);
  // Negative draws become 0, a feasible candidate: -0.7 turns into 0, while 0.7 stays as a
  // penalty.
  for (double& p : phi) p = std::max(0.0, p);
  standin::Array f = standin::matrix(n, 1, normals(generator, n));
  standin::Array penalties = standin::matrix(n, 1, phi);
  standin::Array pf = standin::scalar(0.45);
  timePluginCalls(state, plugin, {f.get(), penalties.get(), pf.get()});
}
BENCHMARK(penrankCalls)->Arg(30)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void blendstepCalls(benchmark::State& state) {
  static const standin::Plugin plugin(BLENDSTEP_PATH);
  const int m = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  std::mt19937 generator(8);
  // The product is computed in int: the larger case, 10000 x 100, needs 1,000,000 draws and fits.
  standin::Array eta = standin::matrix(m, n, normals(generator, m * n));
  timePluginCalls(state, plugin, {eta.get()});
}
BENCHMARK(blendstepCalls)->Args({200, 30})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
