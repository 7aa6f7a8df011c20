#include "engine/io/Workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace lorimend {
namespace {

// Leaves a core for the main thread and another for decoders; two at least, so one long job cannot hold up the rest.
constexpr int RESERVED_CORES = 2;
constexpr int MIN_WORKERS = 2;

class WorkerPool {
 public:
  WorkerPool() {
    // Jobs post to the scheduler up to the pool's end, so the scheduler must be made first and so outlive the pool.
    Scheduler::Get();
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    int count = std::max(MIN_WORKERS, cores - RESERVED_CORES);
    for (int index = 0; index < count; ++index) _threads.emplace_back([this] { Serve(); });
  }

  ~WorkerPool() {
    {
      std::scoped_lock lock(_mutex);
      _stopping = true;
    }
    _changed.notify_all();
    for (auto& thread : _threads) thread.join();
  }

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job) {
    {
      std::scoped_lock lock(_mutex);
      _jobs.push_back(std::move(job));
    }
    _changed.notify_one();
  }

 private:
  void Serve() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // At exit, queued jobs are dropped: nobody is left to resume.
        if (_stopping) return;
        job = std::move(_jobs.front());
        _jobs.pop_front();
      }
      job();
    }
  }

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<std::function<void()>> _jobs;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

}  // namespace

namespace detail {
void SubmitToWorkers(std::function<void()> job) { Pool().Submit(std::move(job)); }
}  // namespace detail

}  // namespace lorimend
