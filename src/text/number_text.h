// Doubles as text, the two ways this system writes them (every digit a
// reader needs to get the same double back, and the fewest digits that do),
// and the one way its tables and data files read them back.
#pragma once

#include <string>
#include <string_view>

namespace text {

// printf's "%.17g": what files, tables and generated code carry, so that
// reading the text back gives the same bits.
std::string exactDecimal(double value);

// The shortest "%.Ng" (N = 1 .. 17) that reads back as the same double, for
// messages a person reads: 0.1, not 0.10000000000000001.
std::string shortestDecimal(double value);

// How one number of a table or data file reads: in C syntax whatever the
// locale ('.' as the decimal point), an optional leading '+', the whole field
// and nothing else, finite; the shortest round-trip text gives the same bits.
enum class NumberReading { number, notANumber, outOfRange, notFinite };
NumberReading readNumber(std::string_view field, double& value);

// printf's "%.*f": a fixed number of decimals, for rates and times in
// progress lines.
std::string fixedDecimal(double value, int decimals);

}  // namespace text
