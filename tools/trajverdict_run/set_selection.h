// Which parameter sets one process runs: a job array's shard, then one
// rank's contiguous part of it.
#pragma once

#include <cstddef>
#include <vector>

namespace runner {

// The 0-based indices of the sets that shard `index` of `count` takes: the
// sets are cut into blocks of blockSize, and the shard takes blocks index,
// index + count, index + 2 count, ... (in increasing order). Interleaving the
// blocks spreads slow regions of a sorted parameter sweep over all shards.
std::vector<std::size_t> shardSets(std::size_t total, std::size_t blockSize, int index, int count);

struct Part {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last
};

// Part `rank` of `ranks` of n items in order: contiguous, sizes differing by
// at most one, the first n % ranks parts one larger.
Part rankPart(std::size_t n, int rank, int ranks);

}  // namespace runner
