#include "process_group.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#ifdef RUNNER_WITH_MPI
#include <mpi.h>
#endif

namespace runner {

namespace {

#ifdef RUNNER_WITH_MPI
// Set by mpirun (OpenMPI), by PMIx launchers and by srun's PMI; a plain start
// stays out of MPI, which keeps single runs free of MPI's start-up.
bool startedByLauncher() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) return true;
  }
  return false;
}
#endif

}  // namespace

ProcessGroup::ProcessGroup([[maybe_unused]] int& argc, [[maybe_unused]] char**& argv) {
#ifdef RUNNER_WITH_MPI
  if (!startedByLauncher()) return;
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  joined = true;
  MPI_Comm_rank(MPI_COMM_WORLD, &ownRank);
  MPI_Comm_size(MPI_COMM_WORLD, &rankCount);
#endif
}

ProcessGroup::~ProcessGroup() {
#ifdef RUNNER_WITH_MPI
  if (joined) MPI_Finalize();
#endif
}

#ifdef RUNNER_WITH_MPI
namespace {

long long reduced(bool joined, long long value, MPI_Op operation) {
  long long result = value;
  if (joined) MPI_Allreduce(&value, &result, 1, MPI_LONG_LONG, operation, MPI_COMM_WORLD);
  return result;
}

}  // namespace

long long ProcessGroup::sum(long long value) const { return reduced(joined, value, MPI_SUM); }

long long ProcessGroup::largest(long long value) const { return reduced(joined, value, MPI_MAX); }
#else
long long ProcessGroup::sum(long long value) const { return value; }

long long ProcessGroup::largest(long long value) const { return value; }
#endif

std::string ProcessGroup::gather(const std::string& text) const {
  if (!joined) return text;
#ifdef RUNNER_WITH_MPI
  // MPI counts in int: a whole beyond 2 GiB is refused on every rank alike.
  const long long own = static_cast<long long>(text.size());
  const long long total = sum(own);
  if (total > INT_MAX) throw std::runtime_error("the output exceeds 2 GiB; split the run with --shard");
  const int length = static_cast<int>(own);
  std::vector<int> lengths(rank() == 0 ? static_cast<std::size_t>(size()) : 0);
  MPI_Gather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::vector<int> offsets(lengths.size());
  for (std::size_t r = 1; r < lengths.size(); ++r) offsets[r] = offsets[r - 1] + lengths[r - 1];
  std::string all(rank() == 0 ? static_cast<std::size_t>(total) : 0, '\0');
  MPI_Gatherv(text.data(), length, MPI_CHAR, all.data(), lengths.data(), offsets.data(), MPI_CHAR, 0,
              MPI_COMM_WORLD);
  return all;
#else
  return text;
#endif
}

}  // namespace runner
