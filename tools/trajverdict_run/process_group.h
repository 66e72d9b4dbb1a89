// The processes of one run: every rank of an MPI job, or this process alone.
// Only the calling (main) thread talks to the others.
#pragma once

#include <string>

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

  // Every rank calls these together. sum, largest: over all ranks, on every
  // rank. gather: rank 0 receives every rank's text, concatenated in rank
  // order; the others receive nothing.
  long long sum(long long value) const;
  long long largest(long long value) const;
  std::string gather(const std::string& text) const;

 private:
  bool joined = false;
  int ownRank = 0;
  int rankCount = 1;
};

}  // namespace runner
