#include "game/content/sdk/EventBus.h"

#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/sdk/SdkLogger.h"

#include <deque>
#include <mutex>
#include <optional>

namespace lorimend::storysdk {
namespace {

// The queue outlives any one bus, so that actions posted before the bus exists wait for it.
std::mutex& QueueLock() {
  static std::mutex lock;
  return lock;
}

std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> queue;
  return queue;
}

Ref<EventBus>& Instance() {
  static Ref<EventBus> instance;
  return instance;
}

std::optional<std::function<void()>> TakeNext() {
  std::scoped_lock lock(QueueLock());
  if (Queue().empty()) return std::nullopt;
  std::function<void()> action = std::move(Queue().front());
  Queue().pop_front();
  return action;
}

}  // namespace

void EventBus::EnsureCreated() {
  if (Instance()) return;
  Node& node = SceneManager::Get().Persistent().Root().AddChild(NODE_NAME);
  Instance() = node.Add<EventBus>();
}

void EventBus::PostToMain(std::function<void()> action) {
  if (!action) return;
  // The scene tree is the main thread's; another thread has the bus made there.
  if (Scheduler::Get().IsMainThread())
    EnsureCreated();
  else
    Scheduler::Get().Post([] { EnsureCreated(); });
  std::scoped_lock lock(QueueLock());
  Queue().push_back(std::move(action));
}

void EventBus::Update() {
  while (auto action = TakeNext()) {
    try {
      (*action)();
    } catch (...) {
      SdkLogger::Error("EventBus subscriber threw", std::current_exception());
    }
  }
}

}  // namespace lorimend::storysdk
