// The trajverdict plug-ins of the model under test, loaded from their
// stand-in builds as a host loads them, and the inputs the tests build.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "host/standin/standin_host.h"
#include "models/chosen_model.h"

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

// The inputs of one trajverdict call, each replaceable; by default dt = 0,
// so that every simulated step fails at once and the state stays x0.
struct TrajverdictInputs {
  standin::Array params = standin::row(filled(chosenModel().paramCount, 1.0));
  standin::Array x0 = standin::row(filled(chosenModel().stateCount, 1.0));
  standin::Array nsteps = standin::scalar(3);
  standin::Array formulas = standin::strings({});
  standin::Array dt = standin::scalar(0.0);
  std::vector<standin::Array> options;  // after the five, as given

  std::vector<const mxArray*> arguments() const {
    std::vector<const mxArray*> all = {params.get(), x0.get(), nsteps.get(), formulas.get(), dt.get()};
    for (const standin::Array& o : options) all.push_back(o.get());
    return all;
  }
};

// Appends name/value option pairs to an argument list.
inline void addPairs(std::vector<standin::Array>&) {}

template <typename... Rest>
void addPairs(std::vector<standin::Array>& out, const char* name, standin::Array value, Rest&&... rest) {
  out.push_back(standin::text(name));
  out.push_back(std::move(value));
  addPairs(out, std::forward<Rest>(rest)...);
}
