/*
 * Splits index ranges in three ways: interleaved blocks for a shard, equal contiguous parts, and
 * shrinking chunks given out on request. The ranges are half-open.
 */
#include "set_selection.h"

#include <algorithm>

namespace runner {

// With total 1000, blockSize 256, index 1 and count 2, it returns 256..511 and 768..999.
std::vector<std::size_t> shardSets(std::size_t total, std::size_t blockSize, int index, int count) {
  std::vector<std::size_t> sets;
  const std::size_t stride = blockSize * static_cast<std::size_t>(count);
  for (std::size_t block = blockSize * static_cast<std::size_t>(index); block < total; block += stride) {
    const std::size_t end = std::min(total, block + blockSize);
    for (std::size_t s = block; s < end; ++s) sets.push_back(s);
    if (total - block <= stride) break;  // the next block would start past the end (and could overflow)
  }
  return sets;
}

Part rankPart(std::size_t n, int rank, int ranks) {
  const auto r = static_cast<std::size_t>(rank);
  const auto k = static_cast<std::size_t>(ranks);
  const std::size_t base = n / k;
  const std::size_t extra = n % k;
  Part part;
  // Earlier larger parts shift the start: for 10 items and 4 ranks, rank 2 gets 6 to 8.
  part.begin = r * base + std::min(r, extra);
  part.end = part.begin + base + (r < extra ? 1 : 0);
  return part;
}

SetDispenser::SetDispenser(std::size_t n, int ranks)
    : itemCount(n), divisor(ranks > 1 ? 4 * static_cast<std::size_t>(ranks) : 1) {}

Part SetDispenser::next(int threads) {
  const std::size_t remaining = itemCount - nextItem;
  // Rounds up: 100 items and 2 ranks give 13, then 11 of the remaining 87.
  const std::size_t share = (remaining + divisor - 1) / divisor;
  const std::size_t least = threads > 0 ? static_cast<std::size_t>(threads) : 1;
  const Part part = {nextItem, nextItem + std::min(remaining, std::max(share, least))};
  nextItem = part.end;
  return part;
}

}  // namespace runner
