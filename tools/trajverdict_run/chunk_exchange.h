// The messages of a run whose sets rank 0 hands out in chunks. Every other
// rank asks for its next chunk as it starts one (so the answer is there when
// it is needed), bringing back the rows of the chunk it finished; rank 0
// answers each ask with a chunk and its input rows, or with an empty chunk
// once it hands out no more; a rank that asks no more says so last. The
// rows come back with their tallies for the run's warnings. Only the main
// thread of a rank calls these.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "process_group.h"
#include "rank_share.h"
#include "result_rows.h"
#include "set_selection.h"

namespace runner {

// Rank 0's side: answers the asks of the other ranks and keeps the rows
// they bring back.
class ChunkServer {
 public:
  // share and dispenser stay rank 0's own and must outlive the server.
  ChunkServer(const ProcessGroup& group, const RankShare& share, SetDispenser& dispenser);
  ~ChunkServer();  // completes the answers still being sent
  ChunkServer(const ChunkServer&) = delete;
  ChunkServer& operator=(const ChunkServer&) = delete;

  // Answers every ask that has arrived, never waiting; once handing out is
  // over (interrupt, failure) every ask gets the empty chunk.
  void serve(bool handingOut);
  // Every other rank has said it asks no more.
  bool othersLeft() const { return ranksAsking == 0; }
  // The rows brought back, by the chunk's first position in share.sets.
  std::map<std::size_t, ChunkRows>& rowsByChunk() { return received; }
  std::size_t setsBroughtBack() const { return setsBack; }

 private:
  struct Answer;
  void answer(int rank, int threads, bool handingOut);
  const RankShare& share;
  SetDispenser& dispenser;
  int ranksAsking;
  std::map<int, std::list<Part>> chunksOut;  // per rank, the chunks whose rows are still to come
  std::map<std::size_t, ChunkRows> received;
  std::size_t setsBack = 0;
  std::list<std::unique_ptr<Answer>> sending;
};

// Another rank's side.
class ChunkClient {
 public:
  explicit ChunkClient(const RankShare& share);
  // Asks for the next chunk for `threads` workers, bringing back `finished`
  // (the rows of the chunk this rank ran last; empty for none).
  void ask(int threads, const ChunkRows& finished);
  // Takes the answer to the last ask in, if it has arrived; never waits.
  // Called while a chunk runs, so that the next one is here when it ends.
  void collect();
  // The answer to the last ask, waiting for it if need be: the chunk
  // (empty: none is left).
  ChunkInputs receive();
  // Says that this rank asks no more, with the rows of its last chunk.
  void leave(const ChunkRows& finished);

 private:
  void send(bool asking, int threads, const ChunkRows& finished);
  ChunkInputs take();  // receives the answer, which has arrived or will
  const RankShare& share;
  bool answerDue = false;  // asked, and the answer not yet taken in
  ChunkInputs collected;
};

}  // namespace runner
