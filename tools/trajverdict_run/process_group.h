// The processes of one run: every rank of an MPI job, or this process alone.
// Only the calling (main) thread talks to the others.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace runner {

class ProcessGroup {
 public:
  // Joins the MPI job when the program was built with MPI and started by an
  // MPI launcher (mpirun, srun); otherwise the group is this process alone.
  ProcessGroup(int& argc, char**& argv);
  ~ProcessGroup();
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;

  int rank() const { return ownRank; }
  int size() const { return rankCount; }

  // Every rank calls these together. largest: over all ranks, on every rank.
  long long largest(long long value) const;
  void largest(std::vector<long long>& values) const;  // value by value
  // Rank 0's text or values reach every rank (values: the same count on all).
  void broadcast(std::string& text) const;
  void broadcast(std::vector<long long>& values) const;
  void broadcast(std::vector<double>& values) const;

 private:
  bool joined = false;
  int ownRank = 0;
  int rankCount = 1;
  friend class InterruptVote;
};

// Ranks agreeing on an interrupt while they compute, without waiting for
// each other: votes go in rounds that each rank starts when the previous one
// has ended, so every rank sees the same result of every round. Only the
// calling (main) thread votes.
class InterruptVote {
 public:
  explicit InterruptVote(const ProcessGroup& group);
  ~InterruptVote();
  InterruptVote(const InterruptVote&) = delete;
  InterruptVote& operator=(const InterruptVote&) = delete;

  // While this rank computes: the signal some rank received (this rank's
  // own at once), 0 while none did. Never waits.
  int poll(int ownSignal);
  // When this rank's work has ended: takes part in rounds (sleeping between
  // them) until every rank's work has ended or some rank was interrupted;
  // returns the signal, 0 when none.
  int finish(int ownSignal);

 private:
  struct Round;
  // Starts a round when none is open and tests it; true when it has ended.
  bool vote(int ownSignal, bool running);
  const ProcessGroup& group;
  std::unique_ptr<Round> round;  // MPI's request and buffers, when joined
  int agreedSignal = 0;
  bool othersRunning = true;  // in the last round that ended, some rank computed
  bool roundRunning = false;  // this rank computed when it opened that round
};

}  // namespace runner
