#pragma once
// Wakes waiting coroutines on the main thread: once a frame for frame and time waits, and whenever the frame loop
// drains work that other threads posted. It also counts background work in flight, so a stepped frame can wait for
// it the way a device would.

#include "engine/core/WaiterList.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace lorimend {

namespace detail {
class FrameWaiter : public Waiter {
 public:
  virtual bool Ready() const = 0;
};
}  // namespace detail

class Scheduler {
 public:
  static Scheduler& Get();

  // Runs on any thread; the function runs on the main thread at the next drain.
  void Post(std::function<void()> work);
  // Main thread: runs what other threads posted.
  void RunPosted();
  // Main thread, once a frame: wakes every frame waiter that is ready.
  void Tick();

  void AddFrameWaiter(detail::FrameWaiter& waiter) { _frameWaiters.PushBack(waiter); }

  // Background work in flight (requests, worker jobs, decoders that are behind).
  void AddBusy();
  void RemoveBusy();
  int BusyCount() const { return _busy.load(); }
  // Blocks up to maxSeconds of real time while background work is in flight and nothing has been posted.
  void WaitForBackground(double maxSeconds);

  bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
  // The thread that calls this becomes the main thread (the one the frame loop runs on).
  void AdoptCurrentThread() { _mainThread = std::this_thread::get_id(); }

 private:
  Scheduler();

  detail::WaiterList _frameWaiters;
  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<std::function<void()>> _posted;
  std::vector<std::function<void()>> _running;
  std::atomic<int> _busy{0};
  std::thread::id _mainThread;
};

// Heavy work (decoding, downloading, unpacking) calls this where it runs: on the main thread it logs an error, which
// the tests and the playtest runs treat as a failure. Still images are decoded on the main thread by design.
void ExpectOffMainThread(std::string_view what);

}  // namespace lorimend
