// A one-line progress bar on a terminal: sets done, rate and time left,
// redrawn at most five times a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace runner {

// The bar's text for `done` of `total` after `seconds`, e.g.
// "[#####               ]  250/1000 sets  83.3 sets/s  9 s left".
std::string progressLine(std::size_t done, std::size_t total, double seconds);

class ProgressBar {
 public:
  // Draws nothing unless enabled (the caller passes whether the stream is a terminal).
  ProgressBar(bool enabled, std::FILE* stream);
  // Ends the line, so later messages start on their own.
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Calls between redraws return at once.
  void update(std::size_t done, std::size_t total);

 private:
  bool enabled;
  std::FILE* stream;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn;
  bool drawn = false;
};

}  // namespace runner
