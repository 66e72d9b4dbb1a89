/*
 * Produces the text of progress lines and leaves printing to the caller. update is called as sets
 * finish and mostly limits itself by the time since the last line; finish gives the totals since
 * construction.
 */
#include "trajverdict/progress_line.h"

#include "text/number_text.h"
#include "text/progress_text.h"

using text::fixedDecimal;

// last_ copies start_, which works because start_ is declared first. The first line is thus due
// one full interval after construction.
ProgressLine::ProgressLine(std::string function, double secondsBetweenLines)
    : function_(std::move(function)), secondsBetweenLines_(secondsBetweenLines), start_(Clock::now()),
      last_(start_) {}

std::string ProgressLine::update(std::size_t done, std::size_t total) {
  const Clock::time_point now = Clock::now();
  if (std::chrono::duration<double>(now - last_).count() < secondsBetweenLines_ || done >= total) return "";
  // Moved only when a line is given: with 3 s between lines, a line at 3.5 s puts the next at 6.5
  // s or later.
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const text::ProgressFigures figures = text::progressFigures(done, total, elapsed);
  std::string line = function_ + ": " + std::to_string(done) + " of " + std::to_string(total) + " sets done, " +
                     fixedDecimal(figures.rate, 1) + " sets/s, ";
  line += figures.known ? "about " + text::durationText(figures.secondsLeft) + " left" : "time left unknown";
  return line + "\n";
}

std::string ProgressLine::finish(std::size_t total) const {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  return function_ + ": " + std::to_string(total) + " sets done in " + fixedDecimal(elapsed, 1) + " s (" +
         fixedDecimal(static_cast<double>(total) / elapsed, 1) + " sets/s)\n";
}
