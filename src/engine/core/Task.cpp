#include "engine/core/Task.h"

#include "engine/core/Log.h"

#include <exception>
#include <typeinfo>

namespace lorimend {
namespace detail {

TaskCore::~TaskCore() {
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
