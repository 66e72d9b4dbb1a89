// Options after the fixed inputs of a plug-in: one struct, or name/value
// pairs, read by the rules every entry point shares (core/option_rules.h).
// Every refusal is "<function>:badOption" and names the option.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace options {

class Given {
 public:
  // Collects in[first], in[first + 1], ...; refuses a name not in `known`,
  // a name given twice, and anything that is neither a struct nor pairs.
  Given(const char* function, const host::Arguments& in, int first, const std::vector<std::string>& known);

  // The shared option of that name (core::sharedOptions), read by its rule;
  // its default when not given.
  bool flag(const std::string& name) const;
  std::string choice(const std::string& name) const;
  int whole(const std::string& name) const;

  // A logical scalar (or the number 0 or 1).
  bool flag(const std::string& name, bool fallback) const;
  // One of `choices`, as a char row; answered as written in `choices`.
  std::string choice(const std::string& name, const std::vector<std::string>& choices,
                     const std::string& fallback) const;
  // A whole number from `least` to `most`.
  int whole(const std::string& name, int least, int most, int fallback) const;
  // A positive finite number.
  double positive(const std::string& name, double fallback) const;
  // A cell array of char rows, in storage order; empty when not given.
  std::vector<std::string> texts(const std::string& name) const;

 private:
  [[noreturn]] void refuse(const std::string& message) const;
  std::string function_;
  std::map<std::string, host::ArrayView> values_;  // by the name as listed in `known`
};

}  // namespace options
