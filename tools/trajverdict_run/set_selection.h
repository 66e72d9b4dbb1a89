// Which parameter sets one process runs: a job array's shard, then the
// chunks of it that rank 0 hands to each rank (or one contiguous part).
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

// Hands out n items in order, in chunks to ranks as they ask: while many
// remain each chunk is a share of them (one in four times the rank count), so
// that the chunks shrink towards the end and the ranks finish together
// however the sets' costs differ; a rank gets at least as many items as it
// runs threads. A run of one rank takes all items at once.
class SetDispenser {
 public:
  SetDispenser(std::size_t n, int ranks);
  // The next chunk for a rank of `threads` workers; empty once all are out.
  Part next(int threads);
  std::size_t handedOut() const { return nextItem; }

 private:
  std::size_t itemCount;
  std::size_t divisor;
  std::size_t nextItem = 0;
};

}  // namespace runner
