/*
 * Scans generated code once from left to right, without parsing it, and gathers the identifiers it
 * reads into a set.
 */
#include "code_names.h"

#include <cctype>

namespace sbml_import {

namespace {

// The cast matters because isalnum is undefined for negative char values.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The length of "(digits)" at code[at], 0 when none stands there.
std::size_t entryIndexLength(const std::string& code, std::size_t at) {
  // "(12)" gives 4, brackets included; "()" and "(i)" give 0.
  if (at >= code.size() || code[at] != '(') return 0;
  std::size_t end = at + 1;
  while (end < code.size() && std::isdigit(static_cast<unsigned char>(code[end])) != 0) ++end;
  return end > at + 1 && end < code.size() && code[end] == ')' ? end + 1 - at : 0;
}

}  // namespace

std::set<std::string> namesInCode(const std::string& code) {
  std::set<std::string> names;
  std::size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    if (!isWordChar(c)) {
      ++i;
      continue;
    }
    const bool qualified = i > 0 && code[i - 1] == ':';
    // "1e-05" is passed over as two number runs, "1e" and "05", so its exponent letter never
    // becomes a name.
    const bool number = std::isdigit(static_cast<unsigned char>(c)) != 0;
    std::size_t end = i;
    // A number literal runs on through its point and exponent letter.
    while (end < code.size() && (isWordChar(code[end]) || (number && code[end] == '.'))) ++end;
    if (!qualified && !number) {
      std::string name = code.substr(i, end - i);
      // "x(3)" is kept whole, while "x(i)" gives "x" and then "i".
      if (name == "x" || name == "p") {
        const std::size_t index = entryIndexLength(code, end);
        name += code.substr(end, index);
        end += index;
      }
      names.insert(name);
    }
    i = end;
  }
  return names;
}

}  // namespace sbml_import
