/*
 * Holds the table of shared options, matches user text against known names, and words the
 * refusals. Callers look up a rule with sharedOption, match names or choices through knownName and
 * check numbers through wholeValue; the last two return an empty optional instead of throwing,
 * leaving the caller to report one of the texts built here. Most of those texts go through
 * optionMustText, which keeps their wording uniform.
 */
#include "core/option_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "formula/dialects/dialect.h"
#include "formula/message_text.h"

namespace core {
namespace {

std::string lowered(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

}  // namespace

const std::vector<OptionRule>& sharedOptions() {
  // Built once on first call and kept, so references to its rules and choices stay valid
  // afterwards. The numbers in a whole option's row are least, most and fallback, in that order.
  static const std::vector<OptionRule> rules = {
      {"quiet", OptionKind::flag, {}},
      {"integration", OptionKind::choice, {"fresh", "continuous", "fast"}},
      {"logic", OptionKind::choice, dialectNames()},
      {"threads", OptionKind::whole, {}, 0, 4096, 0},
      {"progress", OptionKind::flag, {}},
      {"trajectory", OptionKind::flag, {}},
      {"reltol", OptionKind::positive, {}},
      {"abstol", OptionKind::positive, {}},
  };
  return rules;
}

const OptionRule& sharedOption(const std::string& name) {
  for (const OptionRule& rule : sharedOptions()) {
    // This lookup is exact, unlike knownName, since the name comes from code and not from a user.
    if (name == rule.name) return rule;
  }
  throw std::logic_error("no shared option '" + name + "'");
}

std::optional<std::string> knownName(const std::string& given, const std::vector<std::string>& known) {
  const std::string wanted = lowered(given);
  for (const std::string& k : known) {
    // Returns the table's spelling, not the user's, so "Fast" comes back as "fast" and later exact
    // comparisons work. The first match wins.
    if (lowered(k) == wanted) return k;
  }
  return std::nullopt;
}

std::string quotedText(const std::string& text) { return quotedExcerpt(text, kExcerptLimit); }

std::string unknownOptionText(const std::string& given, const std::vector<std::string>& known) {
  return "unknown option " + quotedText(given) + " (options: " + listed(known) + ")";
}

std::string givenTwiceText(const std::string& name) { return "option '" + name + "' is given twice"; }

std::string optionMustText(const std::string& name, const std::string& what) {
  return "option '" + name + "' must " + what;
}

std::string badFlagText(const std::string& name) { return optionMustText(name, "be true or false"); }

std::string badPositiveText(const std::string& name) { return optionMustText(name, "be a positive finite number"); }

std::string badChoiceText(const std::string& name, const std::vector<std::string>& choices,
                          const std::optional<std::string>& given) {
  std::string allowed;
  for (const std::string& c : choices) allowed += (allowed.empty() ? "'" : ", '") + c + "'";
  // The "got" part appears only when there was a text to show; a value of another type has none.
  return optionMustText(name, "be one of " + allowed + (given ? " (got " + quotedText(*given) + ")" : ""));
}

std::string badWholeText(const std::string& name, int least, int most) {
  return optionMustText(name, "be a whole number from " + std::to_string(least) + " to " + std::to_string(most));
}

std::optional<int> wholeValue(const OptionRule& rule, double value) {
  // The range is tested before the cast, as converting a double outside int's range is undefined.
  // With the threads rule, 4096 passes while 4096.5 and 4097 do not.
  if (std::isfinite(value) && value == std::floor(value) && value >= rule.least && value <= rule.most) {
    return static_cast<int>(value);
  }
  return std::nullopt;
}

}  // namespace core
