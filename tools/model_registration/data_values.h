// A model's default data file: numbers separated by blanks, commas or line
// breaks, each read as every table is (text/number_text.h); lines whose
// first non-blank character is '%' or '#' are comments.
#pragma once

#include <string>
#include <vector>

namespace registration {

// Every value must be a finite number; throws InputError naming the file,
// line and text of the first that is not.
std::vector<double> parseDataValues(const std::string& text, const std::string& name);

}  // namespace registration
