// The readings of a formula text, and their names as options give them.
#pragma once

#include <string>
#include <vector>

enum class Dialect { specified, sound, stl };

// "specified" (the default), "sound" and "stl", in the order help texts list them.
inline const std::vector<std::string>& dialectNames() {
  static const std::vector<std::string> names = {"specified", "sound", "stl"};
  return names;
}

// The dialect of one of dialectNames(); anything else is the default.
inline Dialect dialectNamed(const std::string& name) {
  if (name == "sound") return Dialect::sound;
  if (name == "stl") return Dialect::stl;
  return Dialect::specified;
}
