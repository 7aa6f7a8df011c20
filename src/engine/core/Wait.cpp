/*
 * Lets one coroutine wait for a group of tasks. WhenAny links an Entry to each task through
 * FirstOf, and the first to wake records its index and resumes the coroutine. WhenAll awaits its
 * tasks in turn.
 */
#include "engine/core/Wait.h"

namespace lorimend {
namespace {

// Waits on several tasks at once and resumes its coroutine for the first one that ends.
class FirstOf {
 public:
  explicit FirstOf(const std::vector<TaskHandle>& tasks) : _tasks(tasks) {}

  bool await_ready() const noexcept { return false; }

  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> handle) {
    _awaiting = &detail::CoreOf(handle);
    _waiters.reserve(_tasks.size());
    for (size_t index = 0; index < _tasks.size(); ++index) {
      _waiters.push_back(std::make_unique<Entry>(*this, index));
      _tasks[index].Core()->AddWaiter(*_waiters.back());
    }
  }

  size_t await_resume() const noexcept { return _winner; }

 private:
  class Entry final : public detail::Waiter {
   public:
    Entry(FirstOf& owner, size_t index) : _owner(owner), _index(index) {}

   protected:
    void Wake() override { _owner.Won(_index); }

   private:
    FirstOf& _owner;
    size_t _index;
  };

  void Won(size_t index) {
    _winner = index;
    // Entries left linked could resume the coroutine again. Resuming may destroy this object, so
    // it comes last.
    for (auto& waiter : _waiters) waiter->Unlink();
    _awaiting->Resume();
  }

  const std::vector<TaskHandle>& _tasks;
  std::vector<std::unique_ptr<Entry>> _waiters;
  detail::TaskCore* _awaiting = nullptr;
  size_t _winner = 0;
};

}  // namespace

Task<size_t> WhenAny(std::vector<TaskHandle> tasks) {
  // An ended task wakes nobody, so it must be found before waiting; with tasks 1 and 2 both done,
  // the answer is 1.
  for (size_t index = 0; index < tasks.size(); ++index) {
    if (tasks[index].IsDone()) co_return index;
  }
  if (tasks.empty()) co_return 0;
  co_return co_await FirstOf(tasks);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  // A later task's failure surfaces only once the earlier ones have ended.
  for (const auto& task : tasks) co_await task;
}

}  // namespace lorimend
