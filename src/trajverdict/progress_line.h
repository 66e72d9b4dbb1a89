// The progress lines of a long batch: at most one every few seconds, each
// saying what is done, how fast, and what is left.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

class ProgressLine {
 public:
  explicit ProgressLine(std::string function, double secondsBetweenLines = 3.0);

  // The line due now, or empty when the last one is too recent.
  std::string update(std::size_t done, std::size_t total);
  // The closing line, once the batch has ended.
  std::string finish(std::size_t total) const;

 private:
  using Clock = std::chrono::steady_clock;
  std::string function_;
  double secondsBetweenLines_;
  Clock::time_point start_;
  Clock::time_point last_;
};
