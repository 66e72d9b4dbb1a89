// The figures and words both progress displays use (the plug-ins' progress
// lines and the runner's bar): how fast sets are done, how long the rest
// takes at that pace, and a duration as a person reads it.
#pragma once

#include <cstddef>
#include <string>

namespace text {

struct ProgressFigures {
  bool known = false;      // some set is done and time has passed
  double rate = 0;         // sets per second
  double secondsLeft = 0;  // for the sets not yet done, at that rate
};

ProgressFigures progressFigures(std::size_t done, std::size_t total, double seconds);

// "9 s" below two minutes, "3 min" below two hours, "2.1 h" beyond; whole
// seconds and minutes are rounded up.
std::string durationText(double seconds);

}  // namespace text
