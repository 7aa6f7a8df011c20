#pragma once
// A pool of threads for background work that a Task awaits: Run hands a function to a worker and resumes the
// awaiting Task on the main thread with its result, or rethrows what it threw. Work in flight counts as busy, so a
// stepped frame waits for it the way a device would. A Task stopped meanwhile resumes nowhere: the job still runs
// to its end, its token is cancelled so that a long job may stop early, and its result is dropped.

#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "engine/io/CancelToken.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lorimend {

namespace detail {

template <typename T>
struct JobState {
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  std::exception_ptr error;
  bool finished = false;
  WaiterList waiters;
};

// Hands a job to the pool; the job posts its completion to the main thread itself.
void SubmitToWorkers(std::function<void()> job);

template <typename T, typename F>
class JobAwaiter {
 public:
  JobAwaiter(F function, CancelToken cancel) : _function(std::move(function)), _cancel(std::move(cancel)) {}
  JobAwaiter(const JobAwaiter&) = delete;
  JobAwaiter& operator=(const JobAwaiter&) = delete;
  ~JobAwaiter() {
    if (_state && !_state->finished) _cancel.Cancel();
  }

  bool await_ready() const noexcept { return false; }

  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    _state = std::make_shared<JobState<T>>();
    _waiter.emplace(CoreOf(handle));
    _state->waiters.PushBack(*_waiter);
    Scheduler::Get().AddBusy();
    SubmitToWorkers([state = _state, function = std::move(_function), cancel = _cancel]() mutable {
      {
        // The job and what it captured end here, before the result is delivered, while the awaiting frame still
        // holds its own references: the last of those is released on the main thread, never on a worker.
        F job = std::move(function);
        try {
          if constexpr (std::is_void_v<T>) {
            Invoke(job, cancel);
            state->value = true;
          } else {
            state->value.emplace(Invoke(job, cancel));
          }
        } catch (...) {
          state->error = std::current_exception();
        }
      }
      // Busy ends on the main thread with the delivery, so that nobody sees the result while it still counts as busy.
      Scheduler::Get().Post([state] {
        state->finished = true;
        Scheduler::Get().RemoveBusy();
        state->waiters.WakeAll();
      });
    });
  }

  T await_resume() {
    if (_state->error) std::rethrow_exception(_state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*_state->value);
  }

 private:
  static decltype(auto) Invoke(F& function, const CancelToken& cancel) {
    if constexpr (std::is_invocable_v<F&, const CancelToken&>)
      return function(cancel);
    else
      return function();
  }

  F _function;
  CancelToken _cancel;
  std::shared_ptr<JobState<T>> _state;
  std::optional<ResumeWaiter> _waiter;
};

template <typename F>
using JobResult = std::conditional_t<std::is_invocable_v<F&, const CancelToken&>,
                                     std::invoke_result<F&, const CancelToken&>, std::invoke_result<F&>>::type;

}  // namespace detail

class Workers {
 public:
  // A job of a type that can be named, for functions that hand one to their caller to await.
  template <typename T>
  using Job = detail::JobAwaiter<T, std::function<T(const CancelToken&)>>;

  // The function takes nothing, or the job's CancelToken to poll. Stopping the awaiting Task cancels the token.
  // The job starts when it is awaited, from the awaiting frame, which is what ties its end to that Task.
  template <typename F>
  [[nodiscard]] static detail::JobAwaiter<detail::JobResult<F>, F> Run(F function, CancelToken cancel = CancelToken()) {
    return detail::JobAwaiter<detail::JobResult<F>, F>(std::move(function), std::move(cancel));
  }

  // Destroys what it is given on a worker, for things whose end blocks: a thread to join, large buffers to free.
  // Nothing awaits it, but like any job it counts as busy until it is done; at exit, what is still queued ends with
  // the pool.
  template <typename... Things>
  static void Discard(Things&&... things) {
    auto held = std::make_shared<std::tuple<std::decay_t<Things>...>>(std::forward<Things>(things)...);
    Scheduler::Get().AddBusy();
    detail::SubmitToWorkers([held = std::move(held)]() mutable {
      held.reset();
      Scheduler::Get().RemoveBusy();
    });
  }
};

}  // namespace lorimend
