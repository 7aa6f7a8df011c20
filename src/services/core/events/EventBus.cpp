/*
 * Keeps one handler list per payload type and delivers a payload by copying that list under the
 * lock, then calling the copies with the lock released. Lists, lock and id counter sit in one
 * shared state, which the subscriptions reach through weak pointers.
 */
#include "services/core/events/EventBus.h"

#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Task.h"

#include <algorithm>

namespace lorimend::services {
namespace {

constexpr std::string_view LOG_MODULE = "EventBus";

}  // namespace

EventBus::EventBus() : _state(std::make_shared<Handlers>()) {}

void EventBus::Clear() {
  std::scoped_lock lock(_state->mutex);
  // The id counter is not reset, so a subscription from before the clear can never match a handler
  // added later.
  _state->handlers.clear();
}

IEventBus::Subscription EventBus::Add(std::type_index type, ErasedHandler handler) {
  uint64_t id = 0;
  {
    std::scoped_lock lock(_state->mutex);
    id = _state->nextId++;
    _state->handlers[type].push_back(Entry{id, std::make_shared<const ErasedHandler>(std::move(handler))});
  }
  // Holding the state weakly lets a subscription outlive the bus: the lock then yields null and
  // disposal does nothing.
  return Subscription([weakState = std::weak_ptr<Handlers>(_state), type, id] {
    auto state = weakState.lock();
    if (!state) return;
    std::scoped_lock lock(state->mutex);
    auto list = state->handlers.find(type);
    if (list == state->handlers.end()) return;
    auto entry = std::ranges::find(list->second, id, &Entry::id);
    if (entry != list->second.end()) list->second.erase(entry);
  });
}

void EventBus::Deliver(std::type_index type, std::string_view typeName, const void* payload) {
  std::vector<std::shared_ptr<const ErasedHandler>> snapshot;
  {
    std::scoped_lock lock(_state->mutex);
    auto list = _state->handlers.find(type);
    if (list == _state->handlers.end() || list->second.empty()) return;
    snapshot.reserve(list->second.size());
    // Sharing ownership keeps a handler alive while it runs, even if it disposes its own
    // subscription.
    for (const Entry& entry : list->second) snapshot.push_back(entry.handler);
  }
  for (const auto& handler : snapshot) {
    try {
      (*handler)(payload);
    } catch (...) {
      TarsidoLog::Error(LOG_MODULE, "Subscriber for {} threw: {}", typeName, DescribeError(std::current_exception()));
    }
  }
}

}  // namespace lorimend::services
