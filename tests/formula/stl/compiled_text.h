// A compiled formula written back as text, every operation in parentheses,
// intervals in samples, states as x<index>: what the parser understood.
//   compiledText(compileStl("not A > 1 and B < 2", ...)) == "((not (x1 > 1)) and (x2 < 2))"
#pragma once

#include <string>

#include "formula/stl/stl_formula.h"

std::string compiledText(const stl::Formula& formula);
