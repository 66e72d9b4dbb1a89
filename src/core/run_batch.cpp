#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "core/batch.h"
#include "core/memory_limit.h"
#include "core/prepared_run.h"
#include "core/request_rules.h"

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
          std::vector<SetResult>& results, Shared& shared, const solver::StopCheck& stopped) {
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
  // False when the system could not make the thread; whyNot() says why.
  bool start(const ThreadStarter& starter, const std::function<void()>& job) {
    try {
      threads_.push_back(starter ? starter(job) : std::thread(job));
      return true;
    } catch (const std::exception& e) {
      whyNot_ = e.what();
      return false;
    }
  }
  const std::string& whyNot() const { return whyNot_; }

 private:
  std::vector<std::thread> threads_;
  std::string whyNot_;
};

// Starts up to `count` workers running `job`; returns how many started.
std::size_t startWorkers(Workers& workers, std::size_t count, const ThreadStarter& starter,
                         const std::function<void()>& job) {
  std::size_t started = 0;
  while (started < count && workers.start(starter, job)) ++started;
  return started;
}

std::string fewerThreadsNote(std::size_t started, std::size_t asked, const std::string& why) {
  const std::string reason = " (" + why + ")";
  if (started == 0) return "running on the calling thread alone: no thread could be created" + reason;
  return "running on " + std::to_string(started) + " of " + std::to_string(asked) +
         " threads: no more could be created" + reason;
}

}  // namespace

int availableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<SetResult> runBatch(const RunSettings& settings, const std::vector<const double*>& params,
                                const std::vector<const double*>& x0s, int threads, const Monitor& monitor) {
  if (params.size() != x0s.size()) throw std::invalid_argument("runBatch: one x0 per parameter set is needed");
  checkRequest(settings);
  const std::vector<FormulaChecker> prepared = preparedFormulas(settings);
  checkTrajectoryFits(settings, params.size(), memoryLimit());
  std::vector<SetResult> results(params.size());
  if (results.empty()) return results;

  const std::size_t wanted = threads > 0 ? static_cast<std::size_t>(threads)
                                         : static_cast<std::size_t>(availableCores());
  const std::size_t count = std::min(wanted, results.size());
  Shared shared;
  shared.running = static_cast<int>(count);
  bool interrupted = false;
  // Asks the monitor at most every pollInterval, on the calling thread only.
  auto lastPoll = std::chrono::steady_clock::now();
  const auto poll = [&] {
    lastPoll = std::chrono::steady_clock::now();
    if (!interrupted && monitor.interruptRequested && monitor.interruptRequested()) {
      interrupted = true;
      shared.stop = true;
    }
    if (monitor.progress) monitor.progress(shared.done.load(), results.size());
  };
  const solver::StopCheck stopFlag = [&shared] { return shared.stop.load(std::memory_order_relaxed); };
  {
    Workers workers;
    const std::size_t started = startWorkers(workers, count, monitor.startThread, [&] {
      work(settings, prepared, params, x0s, results, shared, stopFlag);
    });
    if (started < count) {
      {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.running -= static_cast<int>(count - started);
      }
      if (monitor.fewerThreads) monitor.fewerThreads(fewerThreadsNote(started, count, workers.whyNot()));
    }
    if (started == 0) {
      // No thread at all: this thread computes, and polls between solves.
      const solver::StopCheck pollingStop = [&] {
        if (std::chrono::steady_clock::now() - lastPoll >= monitor.pollInterval) poll();
        return shared.stop.load(std::memory_order_relaxed);
      };
      ++shared.running;
      work(settings, prepared, params, x0s, results, shared, pollingStop);
      poll();
    }
    // The calling thread only watches: it polls the monitor while the
    // workers compute, so a host check never runs on a worker.
    std::unique_lock<std::mutex> lock(shared.mutex);
    while (shared.running > 0) {
      shared.finished.wait_for(lock, monitor.pollInterval);
      lock.unlock();
      poll();
      lock.lock();
    }
  }
  if (interrupted) throw Interrupted();
  if (shared.firstError) std::rethrow_exception(shared.firstError);
  return results;
}

}  // namespace core
