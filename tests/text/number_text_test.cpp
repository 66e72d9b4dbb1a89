// The ways doubles are written: exactly, shortest, with fixed decimals; and
// the figures and durations both progress displays show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "text/number_text.h"
#include "text/progress_text.h"

namespace {

// The exact texts carry up to 17 significant digits, enough to tell any two doubles apart; the
// shortest ones carry only as many as reading back needs. For 0.1 that is 0.10000000000000001
// against 0.1. The smallest subnormal, 5e-324, checks the far end of the range.
TEST(NumberText, ExactAndShortestReadBackTheSameDouble) {
  struct Case {
    double value;
    const char* exact;
    const char* shortest;
  };
  const Case cases[] = {
      {0.1, "0.10000000000000001", "0.1"},
      {-0.25, "-0.25", "-0.25"},
      {0.0, "0", "0"},
      {1.0 / 3.0, "0.33333333333333331", "0.3333333333333333"},
      {3e9, "3000000000", "3e+09"},
      {5e-324, "4.9406564584124654e-324", "5e-324"},
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exact);
    EXPECT_EQ(text::exactDecimal(c.value), c.exact);
    EXPECT_EQ(text::shortestDecimal(c.value), c.shortest);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(text::exactDecimal(c.value).c_str(), nullptr), c.value);
      EXPECT_EQ(std::strtod(text::shortestDecimal(c.value).c_str(), nullptr), c.value);
    }
  }
  // NaN equals nothing, itself included, so only its text can be compared.
  EXPECT_EQ(text::shortestDecimal(std::nan("")), "nan");
  EXPECT_EQ(text::fixedDecimal(83.333, 1), "83.3");
  // 1e308 has 308 digits after its leading one, and with no decimals there is no point: 309
  // characters.
  EXPECT_EQ(text::fixedDecimal(1e308, 0).size(), 309u);  // every digit, none cut
}

// Every table and data file reads a number so: C syntax whatever the locale,
// the whole field, finite.
TEST(NumberText, FieldsReadAsNumbersOrSayWhyNot) {
  struct Case {
    const char* field;
    text::NumberReading reading;
    double value;
  };
  // 1e999 is well formed but beyond the largest double, about 1.8e308, so it reads as outOfRange
  // and not as notANumber. strtod would accept " 1" and "0x10"; here both must be refused. The
  // value column counts only in rows that read as a number.
  const Case cases[] = {
      {"0.5", text::NumberReading::number, 0.5},
      {"+2", text::NumberReading::number, 2.0},
      {"-1.25e-3", text::NumberReading::number, -1.25e-3},
      {"0.10000000000000001", text::NumberReading::number, 0.1},
      {"1e999", text::NumberReading::outOfRange, 0},
      {"inf", text::NumberReading::notFinite, 0},
      {"nan", text::NumberReading::notFinite, 0},
      {"0,5", text::NumberReading::notANumber, 0},
      {" 1", text::NumberReading::notANumber, 0},
      {"1 ", text::NumberReading::notANumber, 0},
      {"", text::NumberReading::notANumber, 0},
      {"0x10", text::NumberReading::notANumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // No case expects -7, so a reading that reports success without storing its number fails
    // below.
    double value = -7.0;
    EXPECT_EQ(text::readNumber(c.field, value), c.reading);
    if (c.reading == text::NumberReading::number) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// The rate is work done over time passed, and the time left is the remaining work at that rate:
// 250 of 1000 in 3 s leaves 750 at 83.3 per second, which is 9 s.
TEST(ProgressText, RateTimeLeftAndDurations) {
  const text::ProgressFigures quarter = text::progressFigures(250, 1000, 3.0);
  EXPECT_TRUE(quarter.known);
  EXPECT_DOUBLE_EQ(quarter.rate, 250.0 / 3.0);
  EXPECT_DOUBLE_EQ(quarter.secondsLeft, 9.0);
  // Without progress or elapsed time there is no rate to extrapolate from.
  EXPECT_FALSE(text::progressFigures(0, 1000, 3.0).known);   // nothing done yet
  EXPECT_FALSE(text::progressFigures(10, 1000, 0.0).known);  // no time passed
  EXPECT_DOUBLE_EQ(text::progressFigures(1000, 1000, 10.0).secondsLeft, 0.0);

  struct Case {
    double seconds;
    const char* text;
  };
  // The unit is chosen before rounding: 119.5 still shows as 120 s and 7199 as 120 min, while
  // exactly 120 and 7200 move on to minutes and hours. A fraction of a second shows as 1 s, not 0
  // s.
  const Case cases[] = {
      {0.2, "1 s"}, {9.0, "9 s"}, {119.5, "120 s"}, {120.0, "2 min"}, {150.0, "3 min"}, {7199.0, "120 min"},
      {7200.0, "2.0 h"}, {9000.0, "2.5 h"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::durationText(c.seconds), c.text) << c.seconds;
}

}  // namespace
