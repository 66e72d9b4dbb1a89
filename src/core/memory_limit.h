// How much memory a request may ask for up front: a batch that keeps its
// trajectories is refused before anything is allocated when even the worst
// case (every formula undecided to the step bound) cannot fit.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/batch.h"

namespace core {

// The most this process can hold, and what sets it.
struct MemoryLimit {
  double bytes = 0;
  std::string source;  // e.g. "the machine's memory", "the address-space limit (ulimit -v)"
};

// Physical memory, lowered by the address-space and data-size limits.
MemoryLimit memoryLimit();

// A request the machine cannot hold; what() gives the size and the limit.
class TooLarge : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The bytes that `sets` kept trajectories need at most: each step's state,
// observables and time, held twice while the results are copied out.
double trajectoryBytes(const RunSettings& settings, std::size_t sets);

// Throws TooLarge when settings.keepTrajectory and the trajectories of
// `sets` sets may not fit within `limit`.
void checkTrajectoryFits(const RunSettings& settings, std::size_t sets, const MemoryLimit& limit);

}  // namespace core
