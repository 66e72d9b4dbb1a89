/*
 * Scans the longest run of characters that has the shape of a decimal number, then converts just
 * that run, so the grammar is set by the scan and not by `std::from_chars`.
 */
#include "formula/decimal_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

DecimalNumber readDecimalNumber(std::string_view text, std::size_t start) {
  DecimalNumber number;
  std::size_t at = start;
  // Past the end this yields '\0', which matches no test below, so the scan needs no other bounds
  // checks.
  const auto peek = [&text, &at] { return at < text.size() ? text[at] : '\0'; };
  bool digits = false;
  while (isDigit(peek())) ++at, digits = true;
  if (peek() == '.') {
    ++at;
    while (isDigit(peek())) ++at, digits = true;
  }
  number.end = at;
  if (!digits) {
    number.problem = DecimalNumber::Problem::noDigits;
    number.problemAt = start;
    return number;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++at;
    if (peek() == '+' || peek() == '-') ++at;
    // With "2e+" read from 0, both `end` and `problemAt` are 3, where a digit was due.
    if (!isDigit(peek())) {
      number.end = at;
      number.problem = DecimalNumber::Problem::noExponentDigits;
      number.problemAt = at;
      return number;
    }
    while (isDigit(peek())) ++at;
  }
  number.end = at;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + at, number.value);
  // "1e999" has a valid shape but ends up here, as no finite double holds it.
  if (error != std::errc() || end != text.data() + at || !std::isfinite(number.value)) {
    number.problem = DecimalNumber::Problem::outOfRange;
    number.problemAt = start;
  }
  return number;
}
