/*
 * Formats the count of finished sets as one line and redraws it in place. Each update takes the
 * time since the bar was built and overwrites the line through a carriage return; the destructor
 * adds the newline only if something was drawn.
 */
#include "progress_bar.h"

#include <cmath>

#include "text/number_text.h"
#include "text/progress_text.h"

namespace runner {

std::string progressLine(std::size_t done, std::size_t total, double seconds) {
  const int width = 20;
  // An empty run counts as complete, which avoids 0/0. done must not exceed total, or width -
  // filled goes negative and becomes a huge length.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(fraction * width);
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(width - filled), ' ') + "]  " + std::to_string(done) + "/" +
                     std::to_string(total) + " sets";
  const text::ProgressFigures figures = text::progressFigures(done, total, seconds);
  if (figures.known) {
    line += "  " + text::fixedDecimal(figures.rate, 1) + " sets/s  " +
            text::fixedDecimal(std::ceil(figures.secondsLeft), 0) + " s left";
  }
  return line;
}

ProgressBar::ProgressBar(bool show, std::FILE* out) : enabled(show), stream(out) {}

ProgressBar::~ProgressBar() {
  if (drawn) std::fputc('\n', stream);
}

void ProgressBar::update(std::size_t done, std::size_t total) {
  if (!enabled) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call and those with done at total pass the limit, so the bar appears at once and
  // ends on the full count.
  if (drawn && done < total && now - lastDrawn < std::chrono::milliseconds(200)) return;
  const double seconds = std::chrono::duration<double>(now - start).count();
  // Trailing blanks wipe what a longer earlier line left behind.
  std::fprintf(stream, "\r%s    ", progressLine(done, total, seconds).c_str());
  std::fflush(stream);
  lastDrawn = now;
  drawn = true;
}

}  // namespace runner
