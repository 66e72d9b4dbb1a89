// The three ways a run can be refused, each with its own exit status; what()
// is the whole message, already naming the file, line and column where known.
#pragma once

#include <stdexcept>

namespace runner {

// A command line that cannot be run: unknown option, missing or bad value.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An input file that cannot be read or does not hold what it must.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An output file that cannot be written.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace runner
