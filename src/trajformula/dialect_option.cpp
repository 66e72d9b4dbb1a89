/*
 * Walks the trailing inputs in steps of two, name then value, and turns them into a dialect. Each
 * text passes through optionText, so a wrong type is reported before the text is compared.
 */
#include "trajformula/dialect_option.h"

#include <optional>

#include "host/error.h"

namespace {

// The text of an option name or value, or none when it is not a char row.
std::string optionText(host::ArrayView option, const std::string& function, const std::string& what) {
  // The dereference below relies on host::fail not returning.
  std::optional<std::string> text = option.isCharRow() ? option.text() : std::nullopt;
  if (!text) host::fail(function + ":badOption", what + " must be a character row vector");
  return *text;
}

}  // namespace

Dialect readDialectOption(const host::Arguments& in, int first, const std::string& function) {
  // Stands when no pair is given; where 'logic' is repeated, the last value wins.
  Dialect dialect = Dialect::specified;
  for (int i = first; i < in.count(); i += 2) {
    // Counts pairs from 1 for the message: with first = 2, input 4 is option 2.
    const std::string position = "option " + std::to_string((i - first) / 2 + 1);
    const std::string name = optionText(in[i], function, position + " name");
    if (name != "logic") {
      host::fail(function + ":badOption", "unknown option '" + name + "': the only option is 'logic'");
    }
    // Must come before in[i + 1] is read, since a name may be the last input.
    if (i + 1 >= in.count()) {
      host::fail(function + ":badOption", "option 'logic' needs a value: 'specified' or 'sound'");
    }
    const std::string value = optionText(in[i + 1], function, "the value of 'logic'");
    if (value == "specified") {
      dialect = Dialect::specified;
    } else if (value == "sound") {
      dialect = Dialect::sound;
    } else {
      host::fail(function + ":badOption", "logic must be 'specified' or 'sound' (got '" + value + "')");
    }
  }
  return dialect;
}
