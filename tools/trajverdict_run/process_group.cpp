#include "process_group.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <thread>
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

// When every rank runs on this machine (OpenMPI says so before MPI starts),
// the ranks talk through shared memory alone, which OpenMPI's own messaging
// layer (ob1) does; naming it spares each rank probing the cluster
// interconnect libraries, a quarter of a second at 15 ranks. Ranks waiting
// in MPI yield the processor: on a machine busy with other work, the rank
// that is waited for gets it sooner (each exchange at the start and the end
// of a run took tens of milliseconds at a load of 40). A choice the user
// made (in the environment, which is also where mpirun's --mca options
// arrive) is kept.
void chooseSharedMemoryOnOneMachine() {
  const char* ranks = std::getenv("OMPI_COMM_WORLD_SIZE");
  const char* ranksHere = std::getenv("OMPI_COMM_WORLD_LOCAL_SIZE");
  if (ranks == nullptr || ranksHere == nullptr || std::string(ranks) != ranksHere) return;
  setenv("OMPI_MCA_pml", "ob1", 0);
  setenv("OMPI_MCA_mpi_yield_when_idle", "1", 0);
}
#endif

}  // namespace

ProcessGroup::ProcessGroup([[maybe_unused]] int& argc, [[maybe_unused]] char**& argv) {
#ifdef RUNNER_WITH_MPI
  if (!startedByLauncher()) return;
  chooseSharedMemoryOnOneMachine();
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

long long ProcessGroup::largest(long long value) const { return reduced(joined, value, MPI_MAX); }

void ProcessGroup::largest(std::vector<long long>& values) const {
  if (joined) {
    MPI_Allreduce(MPI_IN_PLACE, values.data(), static_cast<int>(values.size()), MPI_LONG_LONG, MPI_MAX, MPI_COMM_WORLD);
  }
}
#else
long long ProcessGroup::largest(long long value) const { return value; }

void ProcessGroup::largest(std::vector<long long>& /*values*/) const {}
#endif

void ProcessGroup::broadcast([[maybe_unused]] std::string& text) const {
#ifdef RUNNER_WITH_MPI
  if (!joined) return;
  long long length = static_cast<long long>(text.size());
  MPI_Bcast(&length, 1, MPI_LONG_LONG, 0, MPI_COMM_WORLD);
  if (length > INT_MAX) throw std::runtime_error("a text of more than 2 GiB cannot be sent to the other ranks");
  text.resize(static_cast<std::size_t>(length));
  MPI_Bcast(text.data(), static_cast<int>(length), MPI_CHAR, 0, MPI_COMM_WORLD);
#endif
}

void ProcessGroup::broadcast([[maybe_unused]] std::vector<long long>& values) const {
#ifdef RUNNER_WITH_MPI
  if (joined) MPI_Bcast(values.data(), static_cast<int>(values.size()), MPI_LONG_LONG, 0, MPI_COMM_WORLD);
#endif
}

void ProcessGroup::broadcast([[maybe_unused]] std::vector<double>& values) const {
#ifdef RUNNER_WITH_MPI
  if (values.size() > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("more than 2^31 values cannot be sent to the other ranks");
  if (joined) MPI_Bcast(values.data(), static_cast<int>(values.size()), MPI_DOUBLE, 0, MPI_COMM_WORLD);
#endif
}

#ifdef RUNNER_WITH_MPI
struct InterruptVote::Round {
  int sent[2] = {0, 0};      // this rank's signal, and 1 while it computes
  int received[2] = {0, 0};  // the largest of each over all ranks
  MPI_Request request = MPI_REQUEST_NULL;
  bool open = false;
};
#else
struct InterruptVote::Round {};
#endif

InterruptVote::InterruptVote(const ProcessGroup& processes) : group(processes) {
  if (group.joined) round = std::make_unique<Round>();
}

InterruptVote::~InterruptVote() {
#ifdef RUNNER_WITH_MPI
  // A round still open is completed: MPI may not be left with it.
  if (round != nullptr && round->open) MPI_Wait(&round->request, MPI_STATUS_IGNORE);
#endif
}

bool InterruptVote::vote([[maybe_unused]] int ownSignal, [[maybe_unused]] bool running) {
#ifdef RUNNER_WITH_MPI
  if (!round->open) {
    // Every rank learns a signal in the same round, and none opens another:
    // a round some rank never joins could not end.
    if (agreedSignal != 0) return true;
    round->sent[0] = ownSignal;
    round->sent[1] = running ? 1 : 0;
    roundRunning = running;
    MPI_Iallreduce(round->sent, round->received, 2, MPI_INT, MPI_MAX, MPI_COMM_WORLD, &round->request);
    round->open = true;
  }
  int ended = 0;
  MPI_Test(&round->request, &ended, MPI_STATUS_IGNORE);
  if (ended == 0) return false;
  round->open = false;
  if (round->received[0] != 0) agreedSignal = round->received[0];
  othersRunning = round->received[1] != 0;
  return true;
#else
  return true;
#endif
}

int InterruptVote::poll(int ownSignal) {
  // This rank's own signal goes into the vote at once: a rank still busy
  // (rank 0 answering the others) lets them know while it is.
  if (round != nullptr) vote(ownSignal, true);
  return ownSignal != 0 ? ownSignal : agreedSignal;
}

int InterruptVote::finish(int ownSignal) {
  if (round == nullptr) return ownSignal;
  // A round this rank opened while it computed says it still runs; the
  // rounds after it say it does not.
  while (agreedSignal == 0) {
    if (vote(ownSignal, false)) {
      if (!othersRunning && !roundRunning) break;
    } else {
      // A round passes through several exchanges, each waiting for a test
      // on every rank: short sleeps keep the end of the run short.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return agreedSignal != 0 ? agreedSignal : ownSignal;
}

}  // namespace runner
