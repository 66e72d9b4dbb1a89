/*
 * Shares out chunks of sets from rank 0 to the other ranks over MPI, and brings their finished
 * rows back. A ChunkClient sends an ask that also carries the rows of a finished chunk;
 * ChunkServer::serve files those rows and answers with the next range and its input rows, or with
 * an empty range. Each ask is owed one answer, which the client picks up through collect or
 * receive, while a leaving rank gets none. The server polls and sends without blocking, so its
 * caller has to call serve repeatedly. Without RUNNER_WITH_MPI the exchange does nothing.
 */
#include "chunk_exchange.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

#ifdef RUNNER_WITH_MPI
#include <mpi.h>
#endif

namespace runner {

namespace {

// Tags of the three kinds of message, apart from the other messages of a run.
constexpr int kAskTag = 101;
// An answer is the range under this tag, followed by the rows under the next one only when the
// range is not empty, so a receiver must read the range first.
constexpr int kChunkTag = 102;
constexpr int kRowsTag = 103;

// An ask: whether the rank asks (1) or leaves (0), its threads, the sets of
// the rows it brings back, the lengths of their verdict and status rows, and
// their tallies; then the verdict rows, the status rows and the first
// replaced set's warning.
constexpr std::size_t kAskFields = 10;

// MPI takes counts as int, so a longer message throws here before the cast could spoil its length.
int messageLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("a chunk's message exceeds 2 GiB");
  return static_cast<int>(length);
}

}  // namespace

#ifdef RUNNER_WITH_MPI
// An answer being sent: MPI reads its buffers until the sends complete.
struct ChunkServer::Answer {
  long long chunk[2] = {0, 0};
  std::vector<double> rows;
  // Null requests count as complete, so waiting and testing on both works even when an empty
  // answer never sends rows.
  MPI_Request requests[2] = {MPI_REQUEST_NULL, MPI_REQUEST_NULL};
};
#else
// Defined though empty, because destroying a unique_ptr to it needs a complete type.
struct ChunkServer::Answer {};
#endif

// Every rank but the server's own is expected to ask until it leaves: 4 ranks start the count at
// 3.
ChunkServer::ChunkServer(const ProcessGroup& group, const RankShare& rankShare, SetDispenser& sets)
    : share(rankShare), dispenser(sets), ranksAsking(group.size() - 1) {}

ChunkServer::~ChunkServer() {
#ifdef RUNNER_WITH_MPI
  // The buffers are about to be freed, so this blocks until MPI has finished with them.
  for (const std::unique_ptr<Answer>& a : sending) MPI_Waitall(2, a->requests, MPI_STATUSES_IGNORE);
#endif
}

void ChunkServer::answer([[maybe_unused]] int rank, [[maybe_unused]] int threads, [[maybe_unused]] bool handingOut) {
#ifdef RUNNER_WITH_MPI
  // Lives on the heap so that its buffers keep their addresses when the pointer moves into
  // sending.
  auto sent = std::make_unique<Answer>();
  const Part part = handingOut ? dispenser.next(threads) : Part{};
  sent->chunk[0] = static_cast<long long>(part.begin);
  sent->chunk[1] = static_cast<long long>(part.end);
  MPI_Isend(sent->chunk, 2, MPI_LONG_LONG, rank, kChunkTag, MPI_COMM_WORLD, &sent->requests[0]);
  if (part.end > part.begin) {
    // Remembers what the rank was given, oldest first; the rows it returns do not name their
    // chunk.
    chunksOut[rank].push_back(part);
    sent->rows = chunkRows(share, part);
    MPI_Isend(sent->rows.data(), messageLength(sent->rows.size()), MPI_DOUBLE, rank, kRowsTag, MPI_COMM_WORLD,
              &sent->requests[1]);
  }
  sending.push_back(std::move(sent));
#endif
}

void ChunkServer::serve([[maybe_unused]] bool handingOut) {
#ifdef RUNNER_WITH_MPI
  // Alone (no MPI at all), or every other rank has left: their answers
  // complete on destruction.
  if (ranksAsking == 0) return;
  // Takes every ask that has already arrived and stops at the first probe that finds none.
  for (;;) {
    int arrived = 0;
    MPI_Status status;
    // Probing first tells the sender and the length, so the buffer can be sized; the receive then
    // names that sender and tag to get the very message probed.
    MPI_Iprobe(MPI_ANY_SOURCE, kAskTag, MPI_COMM_WORLD, &arrived, &status);
    if (arrived == 0) break;
    int length = 0;
    MPI_Get_count(&status, MPI_CHAR, &length);
    std::string message(static_cast<std::size_t>(length), '\0');
    MPI_Recv(message.data(), length, MPI_CHAR, status.MPI_SOURCE, kAskTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    long long fields[kAskFields] = {};  // a message too short to be an ask reads as leaving
    if (message.size() >= sizeof fields) std::memcpy(fields, message.data(), sizeof fields);
    const int rank = status.MPI_SOURCE;
    std::list<Part>& out = chunksOut[rank];
    // A rank's first ask brings no sets and files nothing. Otherwise the rows belong to the oldest
    // chunk it still holds, so a client has to return chunks in the order it got them.
    if (fields[2] > 0 && !out.empty()) {
      ChunkRows& rows = received[out.front().begin];
      out.pop_front();
      const auto verdictLength = static_cast<std::size_t>(fields[3]);
      const auto statusLength = static_cast<std::size_t>(fields[4]);
      // The texts lie end to end after the fields. With 80 bytes of fields, 30 of verdicts and 20
      // of status, the status starts at 110 and the warning runs from 130 to the end.
      rows.verdicts = message.substr(sizeof fields, verdictLength);
      rows.status = message.substr(sizeof fields + verdictLength, statusLength);
      rows.setCount = static_cast<std::size_t>(fields[2]);
      rows.tallies.setsWithFailedSteps = fields[5];
      rows.tallies.refusedSets = fields[6];
      rows.tallies.setsReadingNan = fields[7];
      rows.tallies.setsWithReplacedParams = fields[8];
      rows.tallies.firstReplacedSet = static_cast<std::size_t>(fields[9]);
      rows.tallies.firstReplacedWarning = message.substr(sizeof fields + verdictLength + statusLength);
      setsBack += rows.setCount;
    }
    if (fields[0] != 0) {
      // Answered even when nothing is handed out any more, since the client waits for a reply; it
      // then gets an empty range.
      answer(rank, static_cast<int>(fields[1]), handingOut);
    } else {
      --ranksAsking;
    }
  }
  // Answers whose sends have completed give their buffers back.
  for (auto a = sending.begin(); a != sending.end();) {
    // Tests without waiting. An answer is dropped only when both of its sends are done, as MPI may
    // still be reading either buffer.
    int done = 0;
    MPI_Testall(2, (*a)->requests, &done, MPI_STATUSES_IGNORE);
    a = done != 0 ? sending.erase(a) : std::next(a);
  }
#endif
}

ChunkClient::ChunkClient(const RankShare& rankShare) : share(rankShare) {}

void ChunkClient::send([[maybe_unused]] bool asking, [[maybe_unused]] int threads,
                       [[maybe_unused]] const ChunkRows& finished) {
#ifdef RUNNER_WITH_MPI
  const SetTallies& tallies = finished.tallies;
  // The order here must match the indexes serve reads. The fields travel as raw bytes, so both
  // ends must lay out long long alike.
  const long long fields[kAskFields] = {asking ? 1 : 0,
                                        threads,
                                        static_cast<long long>(finished.setCount),
                                        static_cast<long long>(finished.verdicts.size()),
                                        static_cast<long long>(finished.status.size()),
                                        tallies.setsWithFailedSteps,
                                        tallies.refusedSets,
                                        tallies.setsReadingNan,
                                        tallies.setsWithReplacedParams,
                                        static_cast<long long>(tallies.firstReplacedSet)};
  std::string message(reinterpret_cast<const char*>(fields), sizeof fields);
  message += finished.verdicts;
  message += finished.status;
  message += tallies.firstReplacedWarning;
  // Returns once the buffer may be reused, so the local string can go out of scope.
  MPI_Send(message.data(), messageLength(message.size()), MPI_CHAR, 0, kAskTag, MPI_COMM_WORLD);
#endif
}

// answerDue is a flag and not a count, so the answer must be taken by collect or receive before
// the next ask.
void ChunkClient::ask(int threads, const ChunkRows& finished) {
  send(true, threads, finished);
  answerDue = true;
}

void ChunkClient::leave(const ChunkRows& finished) { send(false, 0, finished); }

// Lets a busy client fetch its answer early: if the range has arrived, take() reads it with its
// rows and keeps them for receive(). If not, it returns at once.
void ChunkClient::collect() {
#ifdef RUNNER_WITH_MPI
  if (!answerDue) return;
  int arrived = 0;
  MPI_Iprobe(0, kChunkTag, MPI_COMM_WORLD, &arrived, MPI_STATUS_IGNORE);
  if (arrived != 0) collected = take();
#endif
}

ChunkInputs ChunkClient::receive() {
  // Blocks only when the answer is still on its way; one that collect() already fetched is handed
  // over below.
  if (answerDue) return take();
  ChunkInputs answer = std::move(collected);
  // Resets the moved-from value, so another call without a new ask gives an empty chunk.
  collected = {};
  return answer;
}

ChunkInputs ChunkClient::take() {
  answerDue = false;
#ifdef RUNNER_WITH_MPI
  long long chunk[2] = {0, 0};
  MPI_Recv(chunk, 2, MPI_LONG_LONG, 0, kChunkTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  const Part part = {static_cast<std::size_t>(chunk[0]), static_cast<std::size_t>(chunk[1])};
  if (part.end <= part.begin) return {};
  const std::size_t count = part.end - part.begin;
  // The size must agree with what the server's chunkRows packs. With 3 parameters and 2 states, 4
  // sets need 20 doubles, or 12 when the state is shared and not sent.
  std::vector<double> rows(count * (share.paramWidth + (share.sharedState ? 0 : share.stateWidth)));
  MPI_Recv(rows.data(), messageLength(rows.size()), MPI_DOUBLE, 0, kRowsTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  return receivedChunk(share, part, std::move(rows));
#else
  throw std::logic_error("chunks are received only from other ranks");
#endif
}

}  // namespace runner
