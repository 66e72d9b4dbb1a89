// The options every entry point reads, and how any option is matched and
// refused: one table, one way of matching names and values (without regard
// to case), one set of messages. Entry points translate their own syntax
// (host arguments, command-line flags, search options) into names and
// values and report these messages after their own prefix.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace core {

enum class OptionKind {
  flag,    // true or false; false when not given
  choice,  // one of a list of words; the first when not given
  whole,   // a whole number in a range
  positive,  // a finite number above 0
};

struct OptionRule {
  const char* name;
  OptionKind kind;
  std::vector<std::string> choices;  // choice only, as help texts list them
  int least = 0;                     // whole only, with most and the value when not given
  int most = 0;
  int fallback = 0;
};

// The options the entry points share, one line each.
const std::vector<OptionRule>& sharedOptions();
// The shared option of that name (as the table writes it); a name the table
// lacks is a programming error (std::logic_error).
const OptionRule& sharedOption(const std::string& name);

// The entry of `known` that `given` names, matched without regard to case.
std::optional<std::string> knownName(const std::string& given, const std::vector<std::string>& known);

// The messages, each naming the option as `known` or the rule writes it.
std::string unknownOptionText(const std::string& given, const std::vector<std::string>& known);
std::string givenTwiceText(const std::string& name);
std::string badFlagText(const std::string& name);
// `given` is the text given, when there was one.
std::string badChoiceText(const std::string& name, const std::vector<std::string>& choices,
                          const std::optional<std::string>& given);
std::string badWholeText(const std::string& name, int least, int most);
std::string badPositiveText(const std::string& name);
// "option 'name' must " + what, for a rule of an entry point's own.
std::string optionMustText(const std::string& name, const std::string& what);

// A user's text in a message, quoted, escaped and cut short: a NUL or a line
// break in a name would otherwise cut or split the message.
std::string quotedText(const std::string& text);

// The value of a whole option when `value` fits the rule.
std::optional<int> wholeValue(const OptionRule& rule, double value);

}  // namespace core
