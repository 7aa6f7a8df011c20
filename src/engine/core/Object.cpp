/*
 * Ends an object's tasks and connections along with it, and keeps a counted anchor that can
 * outlive it.
 */
#include "engine/core/Object.h"

namespace lorimend {
namespace detail {

void ReleaseAnchor(Anchor* anchor) {
  if (anchor && --anchor->refs == 0) delete anchor;  // NOLINT(cppcoreguidelines-owning-memory)
}

void KeepConnection(Object& owner, ScopedConnection connection) { owner.Keep(std::move(connection)); }

}  // namespace detail

Object::Object() : _anchor(new detail::Anchor{this, 1}) {}  // NOLINT(cppcoreguidelines-owning-memory)

Object::~Object() {
  EndOwned();
  // Must precede the release: anyone still holding the anchor then finds null instead of a dead
  // object.
  _anchor->object = nullptr;
  detail::ReleaseAnchor(_anchor);
}

void Object::Adopt(const TaskHandle& task) {
  if (task.IsDone()) return;
  // Finished tasks are swept only when the next push would reallocate, which keeps adopting cheap.
  if (_tasks.size() >= 8 && _tasks.size() == _tasks.capacity()) {
    std::erase_if(_tasks, [](const TaskHandle& owned) { return owned.IsDone(); });
  }
  _tasks.push_back(task);
}

void Object::StopTasks() {
  // A stopping task may start others on this object; stop those too.
  while (!_tasks.empty()) {
    // Moved out first because Stop may adopt new tasks, which would invalidate a loop over _tasks.
    auto tasks = std::move(_tasks);
    _tasks.clear();
    for (auto& task : tasks) task.Stop();
  }
}

void Object::Keep(ScopedConnection connection) {
  if (_connections.size() >= 8 && _connections.size() == _connections.capacity()) {
    std::erase_if(_connections, [](const ScopedConnection& kept) { return !kept.Connected(); });
  }
  _connections.push_back(std::move(connection));
}

void Object::EndOwned() {
  StopTasks();
  _connections.clear();
}

}  // namespace lorimend
