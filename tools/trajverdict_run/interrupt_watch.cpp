#include "interrupt_watch.h"

#include <atomic>

namespace runner {

namespace {

// A signal handler can reach nothing but static storage; lock-free atomics
// are safe to store from one.
std::atomic<int> receivedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteSignal(int signal) { receivedSignal.store(signal); }

void watch(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second signal ends the process
  sigaction(signal, &action, &previous);
}

}  // namespace

InterruptWatch::InterruptWatch() {
  receivedSignal.store(0);
  watch(SIGINT, previousInterrupt);
  watch(SIGTERM, previousTerminate);
}

InterruptWatch::~InterruptWatch() {
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool InterruptWatch::requested() const { return receivedSignal.load() != 0; }

int InterruptWatch::signalNumber() const { return receivedSignal.load(); }

}  // namespace runner
