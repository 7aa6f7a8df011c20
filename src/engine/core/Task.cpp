/*
 * Takes a coroutine from its resumption to the end of its frame and tells its awaiters the
 * outcome. A body that runs to its end goes through FinishFromFinalSuspend, one stopped while
 * suspended through DestroyAsStopped. Both detach the handle, destroy the frame and only then wake
 * the awaiters.
 */
#include "engine/core/Task.h"

#include "engine/core/Log.h"

#include <exception>
#include <mutex>
#include <typeinfo>

namespace lorimend {
namespace detail {
namespace {

std::mutex liveLock;
TaskCore* firstLive = nullptr;

}  // namespace

TaskCore::TaskCore() {
  std::scoped_lock lock(liveLock);
  _nextLive = firstLive;
  if (firstLive) firstLive->_previousLive = this;
  firstLive = this;
}

TaskCore::~TaskCore() {
  {
    std::scoped_lock lock(liveLock);
    if (_previousLive) _previousLive->_nextLive = _nextLive;
    if (_nextLive) _nextLive->_previousLive = _previousLive;
    if (firstLive == this) firstLive = _nextLive;
  }
  if (_status == TaskStatus::Failed && !_observed) {
    Log::Error("[Task] A task failed and nobody awaited it: {}", DescribeError(_error));
  }
}

void TaskCore::Resume() {
  if (IsDone() || !_handle || _running) return;
  if (_stopRequested) {
    DestroyAsStopped();
    return;
  }
  // The promise shares ownership of this core, and a body that ends destroys its frame inside
  // resume(), so without this copy the lines after it could touch a freed core.
  auto keepAlive = shared_from_this();
  _running = true;
  _handle.resume();
  _running = false;
  if (!IsDone() && _stopRequested) DestroyAsStopped();
}

void TaskCore::Stop() {
  if (IsDone()) return;
  if (_running) {
    _stopRequested = true;
    return;
  }
  DestroyAsStopped();
}

void TaskCore::RethrowIfFailed() {
  if (_status == TaskStatus::Failed && _error) std::rethrow_exception(_error);
}

void TaskCore::FinishFromFinalSuspend() {
  auto keepAlive = shared_from_this();
  auto handle = std::exchange(_handle, {});
  // A stop outranks an error: a body that stops itself and then throws ends as Stopped, and the
  // destructor logs nothing.
  TaskStatus status = _stopRequested ? TaskStatus::Stopped : _error ? TaskStatus::Failed : TaskStatus::Succeeded;
  handle.destroy();
  Finish(status);
}

void TaskCore::DestroyAsStopped() {
  auto keepAlive = shared_from_this();
  auto handle = std::exchange(_handle, {});
  _status = TaskStatus::Stopped;
  if (handle) handle.destroy();
  _waiters.WakeAll();
}

void TaskCore::Finish(TaskStatus status) {
  _status = status;
  if (status == TaskStatus::Failed && !_waiters.Empty()) _observed = true;
  _waiters.WakeAll();
}

}  // namespace detail

void StopAllTasks() {
  // Stopping one may end others, so each round looks for a waiting coroutine afresh.
  for (;;) {
    // Declared outside the lock's scope because stopping or releasing a core may run ~TaskCore,
    // which takes liveLock itself.
    std::shared_ptr<detail::TaskCore> waiting;
    {
      std::scoped_lock lock(detail::liveLock);
      for (detail::TaskCore* core = detail::firstLive; core; core = core->_nextLive) {
        // Stopping a running core only sets a flag, so picking one would find it again every
        // round, forever.
        if (core->IsDone() || core->_running || !core->_handle) continue;
        waiting = core->weak_from_this().lock();
        if (waiting) break;
      }
    }
    if (!waiting) return;
    waiting->Stop();
  }
}

std::string DescribeError(const std::exception_ptr& error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace lorimend
