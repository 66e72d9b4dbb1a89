#include "trajverdict/options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "formula/message_text.h"
#include "host/error.h"

namespace options {
namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

// A user's text in a message, escaped: a NUL or a line break in a name
// would otherwise cut or split the host's message.
std::string quoted(const std::string& text) { return quotedExcerpt(text, kExcerptLimit); }

}  // namespace

Given::Given(const char* function, const host::Arguments& in, int first, const std::vector<std::string>& known)
    : function_(function) {
  const std::string badOption = function_ + ":badOption";
  std::vector<std::pair<std::string, host::ArrayView>> pairs;
  if (in.count() == first + 1 && in[first].isStruct()) {
    const host::ArrayView s = in[first];
    if (s.count() != 1) host::fail(badOption, "options must be one struct (got " + std::to_string(s.count()) + " elements)");
    for (const std::string& name : s.fieldNames()) pairs.emplace_back(name, s.field(0, name));
  } else {
    for (int i = first; i < in.count(); i += 2) {
      const std::optional<std::string> name = in[i].isCharRow() ? in[i].text() : std::nullopt;
      if (!name) {
        host::fail(badOption, "options must be a struct or name/value pairs (input " + std::to_string(i + 1) +
                                  " is not an option name)");
      }
      if (i + 1 >= in.count()) host::fail(badOption, "option " + quoted(*name) + " has no value");
      pairs.emplace_back(*name, in[i + 1]);
    }
  }
  for (const auto& pair : pairs) {
    const std::string& name = pair.first;
    const auto match = std::find_if(known.begin(), known.end(),
                                    [&name](const std::string& k) { return lowered(k) == lowered(name); });
    if (match == known.end()) {
      host::fail(badOption, "unknown option " + quoted(name) + " (options: " + listed(known) + ")");
    }
    if (!values_.emplace(*match, pair.second).second) host::fail(badOption, "option '" + *match + "' is given twice");
  }
}

void Given::refuse(const std::string& name, const std::string& what) const {
  host::fail(function_ + ":badOption", "option '" + name + "' " + what);
}

bool Given::flag(const std::string& name, bool fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const host::ArrayView v = it->second;
  if (v.isLogical() && v.count() == 1) return v.logicals()[0];
  if (v.isRealFullDouble() && v.count() == 1 && (v.doubles()[0] == 0.0 || v.doubles()[0] == 1.0)) {
    return v.doubles()[0] == 1.0;
  }
  refuse(name, "must be true or false");
}

std::string Given::choice(const std::string& name, const std::vector<std::string>& choices,
                          const std::string& fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const std::optional<std::string> text = it->second.isCharRow() ? it->second.text() : std::nullopt;
  if (text) {
    for (const std::string& c : choices) {
      if (lowered(c) == lowered(*text)) return c;
    }
  }
  std::string allowed;
  for (const std::string& c : choices) allowed += (allowed.empty() ? "'" : ", '") + c + "'";
  refuse(name, "must be one of " + allowed + (text ? " (got " + quoted(*text) + ")" : ""));
}

int Given::whole(const std::string& name, int least, int most, int fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const host::ArrayView v = it->second;
  if (v.isRealFullDouble() && v.count() == 1) {
    const double x = v.doubles()[0];
    if (std::isfinite(x) && x == std::floor(x) && x >= least && x <= most) return static_cast<int>(x);
  }
  refuse(name, "must be a whole number from " + std::to_string(least) + " to " + std::to_string(most));
}

double Given::positive(const std::string& name, double fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const host::ArrayView v = it->second;
  if (v.isRealFullDouble() && v.count() == 1 && std::isfinite(v.doubles()[0]) && v.doubles()[0] > 0) {
    return v.doubles()[0];
  }
  refuse(name, "must be a positive finite number");
}

std::vector<std::string> Given::texts(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return {};
  const host::ArrayView v = it->second;
  if (!v.isCell()) refuse(name, "must be a cell array of texts");
  std::vector<std::string> result;
  for (std::size_t i = 0; i < v.count(); ++i) {
    const host::ArrayView item = v.cell(i);
    const std::optional<std::string> text = item.isCharRow() ? item.text() : std::nullopt;
    if (!text) refuse(name, "must be a cell array of texts (cell " + std::to_string(i + 1) + " is not one)");
    result.push_back(*text);
  }
  return result;
}

}  // namespace options
