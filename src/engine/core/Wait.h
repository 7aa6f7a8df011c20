#pragma once
// What a Task can wait for: the next frame, game or real seconds, a condition, a completion, a semaphore, and the
// first or all of several tasks. Every wait resumes on the main thread, and a coroutine destroyed while it waits
// simply leaves the wait.

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lorimend {

namespace detail {

// A wait that the scheduler checks once a frame, never in the frame it began.
class FrameWait : public FrameWaiter {
 public:
  FrameWait() : _frame(FrameTime::FrameCount()) {}

  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    _awaiting = &CoreOf(handle);
    Scheduler::Get().AddFrameWaiter(*this);
  }

 protected:
  bool LaterFrame() const { return FrameTime::FrameCount() > _frame; }
  void Wake() override { _awaiting->Resume(); }

 private:
  int64_t _frame;
  TaskCore* _awaiting = nullptr;
};

class NextFrameWait final : public FrameWait {
 public:
  bool await_ready() const noexcept { return false; }
  bool Ready() const override { return LaterFrame(); }
  void await_resume() const noexcept {}
};

class GameSecondsWait final : public FrameWait {
 public:
  explicit GameSecondsWait(double seconds) : _until(FrameTime::Time() + seconds) {}
  bool await_ready() const noexcept { return false; }
  bool Ready() const override { return LaterFrame() && FrameTime::Time() >= _until; }
  void await_resume() const noexcept {}

 private:
  double _until;
};

class RealSecondsWait final : public FrameWait {
 public:
  explicit RealSecondsWait(double seconds) : _until(Clock::Get().RealSeconds() + seconds) {}
  bool await_ready() const noexcept { return false; }
  bool Ready() const override { return LaterFrame() && Clock::Get().RealSeconds() >= _until; }
  void await_resume() const noexcept {}

 private:
  double _until;
};

// Checks at once, then once a frame; with a limit on real time it answers whether the condition came true.
class UntilWait final : public FrameWait {
 public:
  UntilWait(std::function<bool()> condition, std::optional<double> limitSeconds) : _condition(std::move(condition)) {
    if (limitSeconds) _deadline = Clock::Get().RealSeconds() + *limitSeconds;
  }
  bool await_ready() {
    _met = _condition();
    return _met;
  }
  bool Ready() const override {
    if (_condition()) {
      _met = true;
      return true;
    }
    return _deadline && Clock::Get().RealSeconds() >= *_deadline;
  }
  bool await_resume() const noexcept { return _met; }

 private:
  std::function<bool()> _condition;
  std::optional<double> _deadline;
  mutable bool _met = false;
};

template <typename T>
struct CompletionState {
  std::optional<T> value;
  WaiterList waiters;
};

template <>
struct CompletionState<void> {
  bool done = false;
  WaiterList waiters;
};

class ResumeWaiter final : public Waiter {
 public:
  explicit ResumeWaiter(TaskCore& awaiting) : _awaiting(awaiting) {}

 protected:
  void Wake() override { _awaiting.Resume(); }

 private:
  TaskCore& _awaiting;
};

}  // namespace detail

inline detail::NextFrameWait NextFrame() { return {}; }
// Game time, which the time scale affects.
inline detail::GameSecondsWait Seconds(double seconds) { return detail::GameSecondsWait(seconds); }
// Real time since start-up, which nothing scales.
inline detail::RealSecondsWait RealSeconds(double seconds) { return detail::RealSecondsWait(seconds); }
inline detail::UntilWait Until(std::function<bool()> condition) {
  return detail::UntilWait(std::move(condition), std::nullopt);
}
// True when the condition came true, false when the limit ran out first.
inline detail::UntilWait Until(std::function<bool()> condition, double limitSeconds) {
  return detail::UntilWait(std::move(condition), limitSeconds);
}

namespace detail {

template <typename T>
class CompletionAwaiter {
 public:
  explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state) : _state(std::move(state)) {}
  bool await_ready() const {
    if constexpr (std::is_void_v<T>)
      return _state->done;
    else
      return _state->value.has_value();
  }
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    _waiter.emplace(CoreOf(handle));
    _state->waiters.PushBack(*_waiter);
  }
  auto await_resume() const {
    if constexpr (!std::is_void_v<T>) return *_state->value;
  }

 private:
  std::shared_ptr<CompletionState<T>> _state;
  std::optional<ResumeWaiter> _waiter;
};

struct SemaphoreState {
  int free = 0;
  WaiterList waiters;
};

}  // namespace detail

// A result that arrives once. Waiters resume inline, in the order they began waiting; later results are ignored.
// Copies share the one result, so a callback may hold a copy safely.
template <typename T = void>
class Completion {
 public:
  Completion() : _state(std::make_shared<detail::CompletionState<T>>()) {}

  bool IsCompleted() const {
    if constexpr (std::is_void_v<T>)
      return _state->done;
    else
      return _state->value.has_value();
  }

  // False when a result had already arrived.
  template <typename... Args>
  bool Complete(Args&&... args) const {
    if (IsCompleted()) return false;
    auto keepAlive = _state;
    if constexpr (std::is_void_v<T>)
      _state->done = true;
    else
      _state->value.emplace(std::forward<Args>(args)...);
    keepAlive->waiters.WakeAll();
    return true;
  }

  const auto& Value() const
    requires(!std::is_void_v<T>)
  {
    return *_state->value;
  }

  detail::CompletionAwaiter<T> operator co_await() const { return detail::CompletionAwaiter<T>(_state); }

 private:
  std::shared_ptr<detail::CompletionState<T>> _state;
};

// Limits how many coroutines hold a permit at once. Waiters get permits first come, first served.
class Semaphore {
 public:
  explicit Semaphore(int permits) : _state(std::make_shared<detail::SemaphoreState>()) { _state->free = permits; }

  // Held while it lives; gives its permit back when destroyed or released.
  class Permit {
   public:
    Permit() = default;
    explicit Permit(std::shared_ptr<detail::SemaphoreState> state) : _state(std::move(state)) {}
    Permit(Permit&& other) noexcept : _state(std::move(other._state)) {}
    Permit& operator=(Permit&& other) noexcept {
      Release();
      _state = std::move(other._state);
      return *this;
    }
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;
    ~Permit() { Release(); }
    void Release();
    explicit operator bool() const { return _state != nullptr; }

   private:
    std::shared_ptr<detail::SemaphoreState> _state;
  };

  class AcquireAwaiter {
   public:
    explicit AcquireAwaiter(std::shared_ptr<detail::SemaphoreState> state) : _state(std::move(state)) {}
    bool await_ready() {
      if (_state->free <= 0 || !_state->waiters.Empty()) return false;
      --_state->free;
      return true;
    }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
      _waiter.emplace(detail::CoreOf(handle));
      _state->waiters.PushBack(*_waiter);
    }
    // A waiter is woken only once a permit was set aside for it.
    Permit await_resume() { return Permit(_state); }

   private:
    std::shared_ptr<detail::SemaphoreState> _state;
    std::optional<detail::ResumeWaiter> _waiter;
  };

  int Available() const { return _state->free; }
  AcquireAwaiter Acquire() const { return AcquireAwaiter(_state); }

 private:
  std::shared_ptr<detail::SemaphoreState> _state;
};

inline void Semaphore::Permit::Release() {
  if (!_state) return;
  auto state = std::exchange(_state, nullptr);
  ++state->free;
  if (state->waiters.Empty()) return;
  // The next waiter resumes at the next drain, never inside this destructor.
  Scheduler::Get().Post([state] {
    if (state->free > 0 && !state->waiters.Empty()) {
      --state->free;
      detail::WaiterList::WakeOne(*state->waiters.Front());
    }
  });
}

// Index of the first task to end (succeed, fail or stop). The others go on.
Task<size_t> WhenAny(std::vector<TaskHandle> tasks);

template <typename... Tasks>
Task<size_t> WhenAny(const Tasks&... tasks) {
  return WhenAny(std::vector<TaskHandle>{TaskHandle(tasks.Core())...});
}

// Ends when every task has ended; a failure is rethrown and a stop stops the waiter, as awaiting each would.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace lorimend
