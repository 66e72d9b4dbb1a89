#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "core/batch.h"
#include "core/prepared_run.h"

namespace core {
namespace {

// What the workers share: the next set to take, how many are done, the stop
// flag, the first exception, and the count of workers still running.
struct Shared {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
  std::exception_ptr firstError;
};

void work(const RunSettings& settings, const std::vector<FormulaChecker>& prepared,
          const std::vector<const double*>& params, const std::vector<const double*>& x0s,
          std::vector<SetResult>& results, Shared& shared) {
  const solver::StopCheck stopped = [&shared] { return shared.stop.load(std::memory_order_relaxed); };
  try {
    for (std::size_t i = shared.next++; i < results.size() && !shared.stop; i = shared.next++) {
      results[i] = runPrepared(settings, prepared, params[i], x0s[i], stopped);
      ++shared.done;
    }
  } catch (const Interrupted&) {
    // The stop flag ended this set; the caller knows why.
  } catch (...) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.firstError) shared.firstError = std::current_exception();
    shared.stop = true;
  }
  std::lock_guard<std::mutex> lock(shared.mutex);
  --shared.running;
  shared.finished.notify_all();
}

// Joins every worker however the caller's frame is left.
class Workers {
 public:
  ~Workers() {
    for (std::thread& t : threads_) t.join();
  }
  void start(std::thread t) { threads_.push_back(std::move(t)); }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

int availableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<SetResult> runBatch(const RunSettings& settings, const std::vector<const double*>& params,
                                const std::vector<const double*>& x0s, int threads, const Monitor& monitor) {
  if (params.size() != x0s.size()) throw std::invalid_argument("runBatch: one x0 per parameter set is needed");
  const std::vector<FormulaChecker> prepared = preparedFormulas(settings);
  std::vector<SetResult> results(params.size());
  if (results.empty()) return results;

  const std::size_t wanted = threads > 0 ? static_cast<std::size_t>(threads)
                                         : static_cast<std::size_t>(availableCores());
  const std::size_t count = std::min(wanted, results.size());
  Shared shared;
  shared.running = static_cast<int>(count);
  bool interrupted = false;
  {
    Workers workers;
    for (std::size_t w = 0; w < count; ++w) {
      try {
        workers.start(std::thread(work, std::cref(settings), std::cref(prepared), std::cref(params), std::cref(x0s),
                                  std::ref(results), std::ref(shared)));
      } catch (...) {
        // No thread: stop the ones started, and wait for them below.
        shared.stop = true;
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.running -= static_cast<int>(count - w);
        if (!shared.firstError) shared.firstError = std::current_exception();
        break;
      }
    }
    // The calling thread only watches: it polls the monitor while the
    // workers compute, so a host check never runs on a worker.
    std::unique_lock<std::mutex> lock(shared.mutex);
    while (shared.running > 0) {
      shared.finished.wait_for(lock, std::chrono::milliseconds(100));
      lock.unlock();
      if (!interrupted && monitor.interruptRequested && monitor.interruptRequested()) {
        interrupted = true;
        shared.stop = true;
      }
      if (monitor.progress) monitor.progress(shared.done.load(), results.size());
      lock.lock();
    }
  }
  if (interrupted) throw Interrupted();
  if (shared.firstError) std::rethrow_exception(shared.firstError);
  return results;
}

}  // namespace core
