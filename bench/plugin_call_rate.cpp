// Calls per second of one stand-in trajverdict plug-in, for comparing builds
// of different commits side by side (scripts/calls_against_commit.sh builds
// this file against each commit's stand-in host):
//
//   plugin_call_rate PLUGIN PARAMS_FILE X0_FILE CALLS [NAME VALUE ...]
//
// makes CALLS calls of the benchmarks' call (100 steps of 1, four formulas,
// the given data), each option pair appended as text, and prints the CPU
// time, the calls per second and the verdicts of the last call. The work of
// the calls alone is what valgrind --toggle-collect=mexFunction counts.
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "data_file.h"
#include "host/standin/standin_host.h"

int main(int argc, char** argv) {
  if (argc < 5 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s PLUGIN PARAMS_FILE X0_FILE CALLS [NAME VALUE ...]\n", argv[0]);
    return 2;
  }
  try {
    const standin::Plugin plugin(argv[1]);
    const standin::Array params = standin::row(support::loadDataFile(argv[2]));
    const standin::Array start = standin::row(support::loadDataFile(argv[3]));
    const long calls = std::stol(argv[4]);
    const standin::Array steps = standin::scalar(100);
    const standin::Array formulas =
        standin::strings({"F{20}(G{80}[3,0.1,-1])", "G{10}[2,0,1e9]", "([1,0,1e9])U([3,5,-1])", "G[3,0,1e9]"});
    const standin::Array stepLength = standin::scalar(1.0);
    std::vector<standin::Array> options;
    for (int a = 5; a < argc; ++a) options.push_back(standin::text(argv[a]));
    std::vector<const mxArray*> args = {params.get(), start.get(), steps.get(), formulas.get(), stepLength.get()};
    for (const standin::Array& o : options) args.push_back(o.get());

    standin::Host host;
    std::vector<double> verdicts;
    const std::clock_t begin = std::clock();
    for (long c = 0; c < calls; ++c) {
      standin::CallResult r = host.call(plugin, 1, args);
      if (r.failed) {
        std::fprintf(stderr, "%s\n", r.errorMessage.c_str());
        return 1;
      }
      verdicts = standin::values(r.outputs[0].get());
    }
    const double cpu = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    std::printf("calls %ld cpu %.6f s calls/s %.2f verdicts", calls, cpu, cpu > 0 ? static_cast<double>(calls) / cpu : 0.0);
    for (double v : verdicts) std::printf(" %g", v);
    std::printf("\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
