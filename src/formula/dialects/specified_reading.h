// Where the specified dialect's parser reads past text without a word: the
// text after an atomic proposition's first ']' when the whole text also
// ends in ']', and the characters of a bound after its leading integer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sound {

struct IgnoredText {
  std::size_t position = 0;  // 0-based, in the whole formula text
  std::string text;          // what is not read
  std::string why;
};

// For a text the specified parser accepts; follows its splitting rules (trim,
// outer parentheses, first character, first balanced operator) to the places
// where it stops reading.
std::vector<IgnoredText> ignoredBySpecifiedParser(const std::string& text);

}  // namespace sound
