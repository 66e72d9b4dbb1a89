/*
 * Works out pace and remaining time, and words durations.
 */
#include "text/progress_text.h"

#include <cmath>

#include "text/number_text.h"

namespace text {

ProgressFigures progressFigures(std::size_t done, std::size_t total, double seconds) {
  ProgressFigures figures;
  // Written negated so that a NaN time is turned away too.
  if (done == 0 || !(seconds > 0.0)) return figures;
  figures.known = true;
  figures.rate = static_cast<double>(done) / seconds;
  // With 20 of 50 done in 10 s, the rate is 2 and 15 s are left; done must not exceed total, as
  // the difference is unsigned.
  figures.secondsLeft = static_cast<double>(total - done) / figures.rate;
  return figures;
}

std::string durationText(double seconds) {
  if (seconds < 120) return fixedDecimal(std::ceil(seconds), 0) + " s";
  if (seconds < 7200) return fixedDecimal(std::ceil(seconds / 60), 0) + " min";
  return fixedDecimal(seconds / 3600, 1) + " h";
}

}  // namespace text
