/*
 * Turns the text into one flat list of values in reading order, going line by line only so that an
 * error can give the line's number. Text of blanks and comments alone gives an empty list, so a
 * caller that needs a certain count checks it itself.
 */
#include "data_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "name_table.h"
#include "text/number_text.h"

namespace registration {

std::vector<double> parseDataValues(const std::string& text, const std::string& name) {
  std::vector<double> values;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '%' || line[first] == '#') continue;
    for (char& c : line) {
      // Runs of separators collapse, so "1,,2" gives two values and no empty one between them.
      if (c == ',' || c == '\t' || c == '\r') c = ' ';
    }
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      double value = 0.0;
      if (text::readNumber(word, value) != text::NumberReading::number) {
        throw InputError(name + ":" + std::to_string(number) + ": '" + word + "' is not a finite number");
      }
      values.push_back(value);
    }
  }
  return values;
}

}  // namespace registration
