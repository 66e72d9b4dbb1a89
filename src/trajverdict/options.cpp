/*
 * Collects the options of a call once, in the constructor, and reads them later by name.
 * Construction settles names only: each must be known and given once. A value is checked when its
 * getter is called, so an option that no getter reads is never checked for its value. The getters
 * return the fallback for an option that was not given and end the call through refuse for a bad
 * value.
 */
#include "trajverdict/options.h"

#include <cmath>
#include <optional>

#include "core/option_rules.h"
#include "host/error.h"

namespace options {

Given::Given(const char* function, const host::Arguments& in, int first, const std::vector<std::string>& known)
    : function_(function) {
  const std::string badOption = function_ + ":badOption";
  std::vector<std::pair<std::string, host::ArrayView>> pairs;
  // A struct counts as the options only when it is the single input after the fixed ones. Followed
  // by anything else, it reaches the pair loop and is refused as not being an option name.
  if (in.count() == first + 1 && in[first].isStruct()) {
    const host::ArrayView s = in[first];
    if (s.count() != 1) host::fail(badOption, "options must be one struct (got " + std::to_string(s.count()) + " elements)");
    for (const std::string& name : s.fieldNames()) pairs.emplace_back(name, s.field(0, name));
  } else {
    // With first = 1, names are read at in[1] and in[3], their values at in[2] and in[4].
    for (int i = first; i < in.count(); i += 2) {
      const std::optional<std::string> name = in[i].isCharRow() ? in[i].text() : std::nullopt;
      if (!name) {
        host::fail(badOption, "options must be a struct or name/value pairs (input " + std::to_string(i + 1) +
                                  " is not an option name)");
      }
      // Must come before in[i + 1] is read: a name in last place has no value.
      if (i + 1 >= in.count()) host::fail(badOption, "option " + core::quotedText(*name) + " has no value");
      pairs.emplace_back(*name, in[i + 1]);
    }
  }
  for (const auto& pair : pairs) {
    const std::string& name = pair.first;
    const std::optional<std::string> match = core::knownName(name, known);
    if (!match) host::fail(badOption, core::unknownOptionText(name, known));
    // The key is the spelling listed in `known`, so two spellings that match the same option
    // collide here. emplace reports false for a key already present, and the second value is
    // refused instead of dropped.
    if (!values_.emplace(*match, pair.second).second) host::fail(badOption, core::givenTwiceText(*match));
  }
}

void Given::refuse(const std::string& message) const { host::fail(function_ + ":badOption", message); }

bool Given::flag(const std::string& name) const { return flag(name, false); }

// The first choice in the shared rule is the default, so reordering that list changes what a call
// without the option does.
std::string Given::choice(const std::string& name) const {
  const core::OptionRule& rule = core::sharedOption(name);
  return choice(name, rule.choices, rule.choices.front());
}

int Given::whole(const std::string& name) const {
  const core::OptionRule& rule = core::sharedOption(name);
  return whole(name, rule.least, rule.most, rule.fallback);
}

// The number 0 or 1 is accepted beside a logical scalar; other numbers such as 2 are refused, not
// read as true.
bool Given::flag(const std::string& name, bool fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const host::ArrayView v = it->second;
  if (v.isLogical() && v.count() == 1) return v.logicals()[0];
  if (v.isRealFullDouble() && v.count() == 1 && (v.doubles()[0] == 0.0 || v.doubles()[0] == 1.0)) {
    return v.doubles()[0] == 1.0;
  }
  refuse(core::badFlagText(name));
}

std::string Given::choice(const std::string& name, const std::vector<std::string>& choices,
                          const std::string& fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  // Stays empty when the value is not readable text. It is handed to badChoiceText as well, so the
  // message can depend on what was given.
  const std::optional<std::string> text = it->second.isCharRow() ? it->second.text() : std::nullopt;
  if (text) {
    if (const std::optional<std::string> match = core::knownName(*text, choices)) return *match;
  }
  refuse(core::badChoiceText(name, choices, text));
}

int Given::whole(const std::string& name, int least, int most, int fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const host::ArrayView v = it->second;
  if (v.isRealFullDouble() && v.count() == 1) {
    // A temporary rule lets this range be tested by the same wholeValue as the shared options. It
    // only borrows the characters of name, which outlives it.
    const core::OptionRule range{name.c_str(), core::OptionKind::whole, {}, least, most, fallback};
    if (const std::optional<int> value = core::wholeValue(range, v.doubles()[0])) return *value;
  }
  refuse(core::badWholeText(name, least, most));
}

// Zero, negative numbers, NaN and Inf are refused. A caller can therefore pass 0 as the fallback
// and recognise "not given" by it.
double Given::positive(const std::string& name, double fallback) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const host::ArrayView v = it->second;
  if (v.isRealFullDouble() && v.count() == 1 && std::isfinite(v.doubles()[0]) && v.doubles()[0] > 0) {
    return v.doubles()[0];
  }
  refuse(core::badPositiveText(name));
}

// An option not given and an empty cell array both answer with an empty vector. One cell that is
// not text refuses the whole list and is named by its position from 1.
std::vector<std::string> Given::texts(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return {};
  const host::ArrayView v = it->second;
  if (!v.isCell()) refuse(core::optionMustText(name, "be a cell array of texts"));
  std::vector<std::string> result;
  for (std::size_t i = 0; i < v.count(); ++i) {
    const host::ArrayView item = v.cell(i);
    const std::optional<std::string> text = item.isCharRow() ? item.text() : std::nullopt;
    if (!text) refuse(core::optionMustText(name, "be a cell array of texts (cell " + std::to_string(i + 1) + " is not one)"));
    result.push_back(*text);
  }
  return result;
}

}  // namespace options
