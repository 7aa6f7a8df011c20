#pragma once
// The base of everything whose end others may observe: nodes, components and plain owners. A Ref<T> reads null once
// its target is destroyed. An object owns the tasks it runs and the connections it keeps, and ends them when it
// ends, so their callbacks never outlive it. Refs are for the main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorimend {

namespace detail {
struct Anchor {
  const Object* object;
  uint32_t refs;
};
void ReleaseAnchor(Anchor* anchor);
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Keeps the task running until this object ends, and hands it back for awaiting.
  template <typename T>
  Task<T> Run(Task<T> task) {
    Adopt(task);
    return task;
  }
  // Stops every task this object runs.
  void StopTasks();
  // Keeps the connection until this object ends.
  void Keep(ScopedConnection connection);

 protected:
  // Stops owned tasks and drops owned connections. Safe to call more than once; ~Object calls it last.
  void EndOwned();

 private:
  template <typename>
  friend class Ref;
  void Adopt(const TaskHandle& task);

  detail::Anchor* _anchor;
  std::vector<TaskHandle> _tasks;
  std::vector<ScopedConnection> _connections;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T& target) : _anchor(target.Object::_anchor), _target(&target) { ++_anchor->refs; }  // NOLINT
  Ref(T* target) {  // NOLINT(google-explicit-constructor)
    if (target) *this = Ref(*target);
  }
  template <typename U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT(google-explicit-constructor)

  Ref(const Ref& other) : _anchor(other._anchor), _target(other._target) {
    if (_anchor) ++_anchor->refs;
  }
  Ref(Ref&& other) noexcept
      : _anchor(std::exchange(other._anchor, nullptr)), _target(std::exchange(other._target, nullptr)) {}
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Ref copy(other);
      Swap(copy);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    Ref moved(std::move(other));
    Swap(moved);
    return *this;
  }
  ~Ref() { detail::ReleaseAnchor(_anchor); }

  T* Get() const { return _anchor && _anchor->object ? _target : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  void Swap(Ref& other) noexcept {
    std::swap(_anchor, other._anchor);
    std::swap(_target, other._target);
  }
  detail::Anchor* _anchor = nullptr;
  T* _target = nullptr;
};

}  // namespace lorimend
