// The default data files of a model: one number per line, '%' lines are comments.
#pragma once

#include <string>
#include <vector>

namespace support {

// Throws std::runtime_error when the file cannot be read or a line is not a number.
std::vector<double> loadDataFile(const std::string& path);

}  // namespace support
