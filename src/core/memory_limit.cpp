/*
 * Estimates the worst-case size of kept trajectories and refuses a run that would exceed a given
 * limit. memoryLimit finds such a limit by starting from physical memory and letting lowerTo
 * replace it with a smaller process limit, whose description travels along for the error text.
 * checkTrajectoryFits then compares the estimate with it.
 */
#include "core/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace core {
namespace {

void lowerTo(MemoryLimit& limit, int resource, const char* source) {
  struct rlimit set {};
  // A resource that cannot be read or is unlimited leaves the limit found so far in place.
  if (getrlimit(resource, &set) != 0 || set.rlim_cur == RLIM_INFINITY) return;
  const double bytes = static_cast<double>(set.rlim_cur);
  // Bytes and source change together, so the message names the limit that applies; on a tie the
  // earlier source stays.
  if (bytes < limit.bytes) limit = {bytes, source};
}

std::string sizeText(double bytes) {
  const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  std::size_t unit = 0;
  // Stops at the last unit even if the number is still large; 1536 bytes become "1.5 KiB".
  while (bytes >= 1024 && unit + 1 < sizeof units / sizeof units[0]) {
    bytes /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

}  // namespace

MemoryLimit memoryLimit() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // If the system does not tell its memory size, 1e300 acts as no limit, which the process limits
  // below can still lower.
  MemoryLimit limit{pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 1e300,
                    "the machine's memory"};
  lowerTo(limit, RLIMIT_AS, "the address-space limit (ulimit -v)");
  lowerTo(limit, RLIMIT_DATA, "the data-size limit (ulimit -d)");
  return limit;
}

double trajectoryBytes(const RunSettings& settings, std::size_t sets) {
  // Steps 1 to nsteps + 2 are read, each a state, its observables and its
  // time; in doubles, as the counts may not fit any integer type.
  const double steps = static_cast<double>(std::max(settings.nsteps, 0)) + 2;
  const double valuesPerStep = static_cast<double>(settings.model->stateCount) +
                               static_cast<double>(settings.model->observableNames.size()) + 1;
  // For one set, 98 steps, 9 states and no observables this is 2 * 1 * 100 * 10 * 8 = 16000 bytes.
  return 2 * static_cast<double>(sets) * steps * valuesPerStep * sizeof(double);
}

void checkTrajectoryFits(const RunSettings& settings, std::size_t sets, const MemoryLimit& limit) {
  // Returning first also means settings.model is not read when no trajectory is kept.
  if (!settings.keepTrajectory || sets == 0) return;
  const double bytes = trajectoryBytes(settings, sets);
  if (bytes <= limit.bytes) return;
  // The step count is widened to long long before 2 is added, so a count near INT_MAX cannot
  // overflow in the message.
  throw TooLarge("the trajectories of " + std::to_string(sets) + (sets == 1 ? " set" : " sets") + " over up to " +
                 std::to_string(static_cast<long long>(std::max(settings.nsteps, 0)) + 2) + " steps may need " +
                 sizeText(bytes) + ", more than the " + sizeText(limit.bytes) + " of " + limit.source +
                 "; ask for fewer steps or sets, or run without the trajectory");
}

}  // namespace core
