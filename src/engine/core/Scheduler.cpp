#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"

#include <chrono>

namespace lorimend {

Scheduler::Scheduler() : _mainThread(std::this_thread::get_id()) {}

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::Post(std::function<void()> work) {
  {
    std::scoped_lock lock(_mutex);
    _posted.push_back(std::move(work));
  }
  _changed.notify_all();
}

void Scheduler::RunPosted() {
  // Work posted while draining waits for the next drain, so a job that posts itself cannot starve the frame.
  {
    std::scoped_lock lock(_mutex);
    _running.swap(_posted);
  }
  for (auto& work : _running) work();
  _running.clear();
}

void Scheduler::Tick() {
  detail::WaiterList ready;
  _frameWaiters.MoveIf(
      ready, [](const detail::Waiter& waiter) { return static_cast<const detail::FrameWaiter&>(waiter).Ready(); });
  ready.WakeAll();
}

void Scheduler::AddBusy() { _busy.fetch_add(1); }

void Scheduler::RemoveBusy() {
  {
    // Under the lock, so that a frame about to wait cannot miss the change.
    std::scoped_lock lock(_mutex);
    _busy.fetch_sub(1);
  }
  _changed.notify_all();
}

void Scheduler::WaitForBackground(double maxSeconds) {
  std::unique_lock lock(_mutex);
  _changed.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                    [this] { return _busy.load() == 0 || !_posted.empty(); });
}

void ExpectOffMainThread(std::string_view what) {
  if (Scheduler::Get().IsMainThread()) Log::Error("[Threads] {} ran on the main thread", what);
}

}  // namespace lorimend
