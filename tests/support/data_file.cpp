/*
 * Turns a text file into doubles in file order, one line at a time, and gives up at the first line
 * std::stod rejects.
 */
#include "data_file.h"

#include <fstream>
#include <stdexcept>

namespace support {

std::vector<double> loadDataFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<double> values;
  std::string line;
  // Skipped lines count too, so the number in the message is the file's own line number.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '%') continue;
    try {
      values.push_back(std::stod(line));
    } catch (const std::exception&) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": not a number: " + line);
    }
  }
  return values;
}

}  // namespace support
