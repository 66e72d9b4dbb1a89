// Doubles as text, the two ways this system writes them: every digit a
// reader needs to get the same double back, and the fewest digits that do.
#pragma once

#include <string>

namespace text {

// printf's "%.17g": what files, tables and generated code carry, so that
// reading the text back gives the same bits.
std::string exactDecimal(double value);

// The shortest "%.Ng" (N = 1 .. 17) that reads back as the same double, for
// messages a person reads: 0.1, not 0.10000000000000001.
std::string shortestDecimal(double value);

// printf's "%.*f": a fixed number of decimals, for rates and times in
// progress lines.
std::string fixedDecimal(double value, int decimals);

}  // namespace text
