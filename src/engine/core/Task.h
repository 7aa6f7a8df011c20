#pragma once
// The program's one coroutine type. A Task starts at once and runs to its first wait inside the call; it always
// resumes on the main thread. A Task handle shares the coroutine: dropping every handle does not stop it, Stop()
// does, from outside or from inside the coroutine itself. A stopped coroutine's frame is destroyed at once (or at its
// next wait, when it stops itself), and whoever awaits it is stopped too. A failure is rethrown to whoever awaits
// it, and logged if nobody ever does.
//
// Coroutines take their arguments by value and are never capturing lambdas: the frame outlives the call.

#include "engine/core/WaiterList.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace lorimend {

// Stops every coroutine still waiting, its awaiters with it. At quit, while the services they wait on still exist:
// a coroutine left waiting for a request or a frame that will never come would outlive the program.
void StopAllTasks();

enum class TaskStatus : uint8_t { Running, Succeeded, Failed, Stopped };

namespace detail {

class TaskCore : public std::enable_shared_from_this<TaskCore> {
 public:
  TaskCore();
  TaskCore(const TaskCore&) = delete;
  TaskCore& operator=(const TaskCore&) = delete;
  virtual ~TaskCore();

  TaskStatus Status() const { return _status; }
  bool IsDone() const { return _status != TaskStatus::Running; }

  // Resumes the coroutine, unless it has been asked to stop. Every resumption goes through here.
  void Resume();
  void Stop();

  void AddWaiter(Waiter& waiter) { _waiters.PushBack(waiter); }
  void RethrowIfFailed();
  std::exception_ptr Error() const { return _error; }
  void MarkObserved() { _observed = true; }

  // Called by the promise.
  void Bind(std::coroutine_handle<> handle) { _handle = handle; }
  void SetError(std::exception_ptr error) { _error = std::move(error); }
  void FinishFromFinalSuspend();

 private:
  void DestroyAsStopped();
  void Finish(TaskStatus status);
  friend void lorimend::StopAllTasks();

  // Every core alive, so that StopAllTasks can find the coroutines still waiting.
  TaskCore* _previousLive = nullptr;
  TaskCore* _nextLive = nullptr;

  std::coroutine_handle<> _handle;
  std::exception_ptr _error;
  WaiterList _waiters;
  TaskStatus _status = TaskStatus::Running;
  bool _running = false;
  bool _stopRequested = false;
  bool _observed = false;
};

template <typename T>
class TaskState final : public TaskCore {
 public:
  std::optional<T> value;
};

template <>
class TaskState<void> final : public TaskCore {};

// Every awaitable of the engine resumes its coroutine through the coroutine's core.
template <typename Promise>
TaskCore& CoreOf(std::coroutine_handle<Promise> handle) {
  return handle.promise().Core();
}

}  // namespace detail

template <typename T = void>
class Task;

// A type-erased view of a running or finished task.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<detail::TaskCore> core) : _core(std::move(core)) {}

  // An empty handle counts as done.
  bool IsDone() const { return !_core || _core->IsDone(); }
  bool IsRunning() const { return _core && !_core->IsDone(); }
  TaskStatus Status() const { return _core ? _core->Status() : TaskStatus::Stopped; }
  bool Succeeded() const { return Status() == TaskStatus::Succeeded; }
  bool Failed() const { return Status() == TaskStatus::Failed; }
  bool IsStopped() const { return Status() == TaskStatus::Stopped; }
  void Stop() const {
    if (_core) _core->Stop();
  }
  // Drops the handle; the coroutine goes on.
  void Reset() { _core.reset(); }
  explicit operator bool() const { return _core != nullptr; }

  const std::shared_ptr<detail::TaskCore>& Core() const { return _core; }

 protected:
  std::shared_ptr<detail::TaskCore> _core;
};

namespace detail {

struct StartNow {
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) const {
    handle.promise().Core().Resume();
  }
  void await_resume() const noexcept {}
};

struct FinishNow {
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
    // Destroys the frame: nothing of the promise may be touched after this.
    handle.promise().Core().FinishFromFinalSuspend();
  }
  void await_resume() const noexcept {}
};

template <typename T>
class PromiseBase {
 public:
  PromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
  StartNow initial_suspend() noexcept { return {}; }
  FinishNow final_suspend() noexcept { return {}; }
  void unhandled_exception() { _state->SetError(std::current_exception()); }
  TaskCore& Core() { return *_state; }

 protected:
  std::shared_ptr<TaskState<T>> _state;
};

// Resumes one awaiting coroutine when the awaited task ends; a stopped task stops its awaiter.
class TaskWaiter final : public Waiter {
 public:
  TaskWaiter(TaskCore& awaited, TaskCore& awaiting) : _awaited(awaited), _awaiting(awaiting) {}

 protected:
  void Wake() override {
    if (_awaited.Status() == TaskStatus::Stopped)
      _awaiting.Stop();
    else
      _awaiting.Resume();
  }

 private:
  TaskCore& _awaited;
  TaskCore& _awaiting;
};

template <typename T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

  bool await_ready() const noexcept {
    return _state->Status() == TaskStatus::Succeeded || _state->Status() == TaskStatus::Failed;
  }

  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    TaskCore& awaiting = CoreOf(handle);
    if (_state->Status() == TaskStatus::Stopped) {
      awaiting.Stop();
      return;
    }
    _waiter.emplace(*_state, awaiting);
    _state->AddWaiter(*_waiter);
  }

  decltype(auto) await_resume() {
    _state->MarkObserved();
    _state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return std::move(*_state->value);
  }

 private:
  std::shared_ptr<TaskState<T>> _state;
  std::optional<TaskWaiter> _waiter;
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task : public TaskHandle {
 public:
  class promise_type : public detail::PromiseBase<T> {
   public:
    Task get_return_object() {
      this->_state->Bind(std::coroutine_handle<promise_type>::from_promise(*this));
      return Task(this->_state);
    }
    template <typename U>
    void return_value(U&& value) {
      this->_state->value.emplace(std::forward<U>(value));
    }
  };

  Task() = default;

  // The result of a task that succeeded; a failure is rethrown.
  const T& Result() const {
    State().MarkObserved();
    State().RethrowIfFailed();
    return *State().value;
  }

  auto operator co_await() const { return detail::TaskAwaiter<T>(StatePtr()); }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : TaskHandle(std::move(state)) {}
  detail::TaskState<T>& State() const { return static_cast<detail::TaskState<T>&>(*_core); }
  std::shared_ptr<detail::TaskState<T>> StatePtr() const {
    return std::static_pointer_cast<detail::TaskState<T>>(_core);
  }
};

template <>
class [[nodiscard]] Task<void> : public TaskHandle {
 public:
  class promise_type : public detail::PromiseBase<void> {
   public:
    Task get_return_object() {
      _state->Bind(std::coroutine_handle<promise_type>::from_promise(*this));
      return Task(_state);
    }
    void return_void() {}
  };

  Task() = default;

  void Result() const {
    _core->MarkObserved();
    _core->RethrowIfFailed();
  }

  auto operator co_await() const {
    return detail::TaskAwaiter<void>(std::static_pointer_cast<detail::TaskState<void>>(_core));
  }

 private:
  explicit Task(std::shared_ptr<detail::TaskState<void>> state) : TaskHandle(std::move(state)) {}
};

// Describes an exception for log lines.
std::string DescribeError(const std::exception_ptr& error);

}  // namespace lorimend
