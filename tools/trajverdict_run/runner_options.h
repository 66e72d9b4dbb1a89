// The runner's command line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/batch.h"
#include "formula/dialects/dialect.h"

namespace runner {

struct RunnerOptions {
  std::string paramsPath;
  std::string x0Path;
  std::string formulasPath;
  int nsteps = 0;
  double dt = 0.0;
  std::string outPath = "-";  // "-" is standard output
  std::string statusPath;     // empty: no status file
  int threads = 0;            // 0: every processor this process may run on
  core::Integration integration = core::Integration::fresh;  // --integration
  Dialect dialect = Dialect::specified;  // the dialect that reads and checks the formulas
  double relativeTolerance = 0.0;  // --reltol; 0: the model's own
  double absoluteTolerance = 0.0;  // --abstol; 0: the model's own
  int shardIndex = 0;         // this job's shard, 0 .. shardCount - 1
  int shardCount = 1;
  std::size_t blockSize = 256;  // sets per shard block
  bool help = false;
};

// Reads the arguments after the program name; throws UsageError saying what
// is wrong. "--help" alone is enough; otherwise the inputs are required.
RunnerOptions parseOptions(const std::vector<std::string>& args);

// The --help text of the build for one model.
std::string helpText(const std::string& program, const std::string& model, const std::string& description,
                     int stateCount, int paramCount);

}  // namespace runner
