#include "trajverdict/progress_line.h"

#include <cmath>
#include <cstdio>

namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string duration(double seconds) {
  if (seconds < 120) return fixed(std::ceil(seconds), 0) + " s";
  if (seconds < 7200) return fixed(std::ceil(seconds / 60), 0) + " min";
  return fixed(seconds / 3600, 1) + " h";
}

}  // namespace

ProgressLine::ProgressLine(std::string function, double secondsBetweenLines)
    : function_(std::move(function)), secondsBetweenLines_(secondsBetweenLines), start_(Clock::now()),
      last_(start_) {}

std::string ProgressLine::update(std::size_t done, std::size_t total) {
  const Clock::time_point now = Clock::now();
  if (std::chrono::duration<double>(now - last_).count() < secondsBetweenLines_ || done >= total) return "";
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double rate = static_cast<double>(done) / elapsed;
  std::string line = function_ + ": " + std::to_string(done) + " of " + std::to_string(total) + " sets done, " +
                     fixed(rate, 1) + " sets/s, ";
  line += done == 0 ? "time left unknown" : "about " + duration(static_cast<double>(total - done) / rate) + " left";
  return line + "\n";
}

std::string ProgressLine::finish(std::size_t total) const {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  return function_ + ": " + std::to_string(total) + " sets done in " + fixed(elapsed, 1) + " s (" +
         fixed(static_cast<double>(total) / elapsed, 1) + " sets/s)\n";
}
