#include "text/number_text.h"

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
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, value);
    if (std::strtod(digits, nullptr) == value) break;
  }
  return digits;
}

std::string fixedDecimal(double value, int decimals) {
  char digits[400];  // room for the largest double in full
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  return digits;
}

}  // namespace text
