// The trajverdict plug-ins of the model under test, loaded from their
// stand-in builds as a host loads them, and the inputs the tests build.
#pragma once

#include <cstddef>
#include <utility>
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

// Appends name/value option pairs to an argument list.
inline void addPairs(std::vector<standin::Array>&) {}

template <typename... Rest>
void addPairs(std::vector<standin::Array>& out, const char* name, standin::Array value, Rest&&... rest) {
  out.push_back(standin::text(name));
  out.push_back(std::move(value));
  addPairs(out, std::forward<Rest>(rest)...);
}
