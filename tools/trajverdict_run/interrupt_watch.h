// Notes SIGINT and SIGTERM so the run can stop between solver steps and
// leave without writing anything.
#pragma once

#include <csignal>

namespace runner {

// While one exists, the first SIGINT or SIGTERM is recorded instead of
// ending the process; a second one ends it at once (the default action is
// back in place after the first). The previous handlers return on destruction.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  bool requested() const;
  // The signal received, 0 when none.
  int signalNumber() const;

 private:
  struct sigaction previousInterrupt {};
  struct sigaction previousTerminate {};
};

}  // namespace runner
