// Reads a decimal number written as [digits] [. digits] [e [sign] digits],
// with at least one digit before the exponent, for the formula parsers. The
// caller reads any sign and says what went wrong in its own words.
#pragma once

#include <cstddef>
#include <string_view>

struct DecimalNumber {
  enum class Problem { none, noDigits, noExponentDigits, outOfRange };
  double value = 0;
  std::size_t end = 0;  // one past the last character read
  Problem problem = Problem::none;
  std::size_t problemAt = 0;  // where the problem is (the start when out of range)
};

// Reads from text[start]; `end` stops at the first character that is not
// part of the number. A number that is not finite as a double is out of range.
DecimalNumber readDecimalNumber(std::string_view text, std::size_t start);
