/*
 * Formats doubles through snprintf and parses fields with from_chars, which ignores the locale.
 */
#include "text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace text {

std::string exactDecimal(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.17g", value);
  return digits;
}

std::string shortestDecimal(double value) {
  char digits[32];
  // 0.5 stops at precision 1, while 0.1 + 0.2 needs all 17 digits. A NaN equals nothing, so the
  // loop runs out and its last text stands.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, value);
    if (std::strtod(digits, nullptr) == value) break;
  }
  return digits;
}

NumberReading readNumber(std::string_view field, double& value) {
  const char* first = field.data();
  const char* last = first + field.size();
  // from_chars accepts a leading minus but no plus.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) return NumberReading::outOfRange;
  // "12x" stops at the x, short of last, and an empty field is an error.
  if (error != std::errc() || end != last) return NumberReading::notANumber;
  // from_chars also reads "inf" and "nan" without an error.
  if (!std::isfinite(value)) return NumberReading::notFinite;
  return NumberReading::number;
}

std::string fixedDecimal(double value, int decimals) {
  char digits[400];  // room for the largest double in full
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  return digits;
}

}  // namespace text
