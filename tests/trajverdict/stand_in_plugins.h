// The trajverdict plug-ins of the model under test, loaded from their
// stand-in builds as a host loads them, and the inputs the tests build.
#pragma once

#include <cstddef>
#include <vector>

#include "host/standin/standin_host.h"

inline const standin::Plugin& trajverdictPlugin() {
  static const standin::Plugin plugin(TRAJVERDICT_PATH);
  return plugin;
}

#ifdef TRAJVERDICT_BATCH_PATH
inline const standin::Plugin& trajverdictBatchPlugin() {
  static const standin::Plugin plugin(TRAJVERDICT_BATCH_PATH);
  return plugin;
}
#endif

inline std::vector<double> filled(int n, double v) { return std::vector<double>(static_cast<std::size_t>(n), v); }
