// The operator plug-ins as the stand-in host loads them, by file name.
#pragma once

#include <utility>
#include <vector>

#include "host/standin/standin_host.h"

inline const standin::Plugin& penrankPlugin() {
  static const standin::Plugin plugin(PENRANK_PATH);
  return plugin;
}

inline const standin::Plugin& blendstepPlugin() {
  static const standin::Plugin plugin(BLENDSTEP_PATH);
  return plugin;
}

// The argument list of a call, owned by the test.
template <typename... Arrays>
std::vector<standin::Array> arrays(Arrays... a) {
  std::vector<standin::Array> list;
  (list.push_back(std::move(a)), ...);
  return list;
}

inline std::vector<const mxArray*> argList(const std::vector<standin::Array>& args) {
  std::vector<const mxArray*> list;
  for (const standin::Array& a : args) list.push_back(a.get());
  return list;
}
