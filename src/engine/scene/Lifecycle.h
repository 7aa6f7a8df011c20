#pragma once
// Runs a component's life-cycle callbacks in the order the engine promises, once each where it promises once, and
// logs a callback that throws instead of letting it take the frame down.

#include "engine/scene/Component.h"

#include <string>

namespace lorimend {

class ComponentLifecycle {
 public:
  static void Create(Component& component);
  static void Enable(Component& component);
  static void Disable(Component& component);
  static void Destroy(Component& component);
  static void Start(Component& component);
  static void Update(Component& component);
  static void LateUpdate(Component& component);
  static void Pause(Component& component, bool paused);
  static void Focus(Component& component, bool focused);
  static void Quit(Component& component);
  static void LowMemory(Component& component);
  static void RectChanged(Component& component);
  static void ChildrenChanged(Component& component);
  static void ChildResized(Component& component, Node& child);

  static bool WantsUpdate(const Component& component) {
    return component._started && !(component._flags & Component::NO_UPDATE);
  }
  static bool WantsLateUpdate(const Component& component) {
    return component._started && !(component._flags & Component::NO_LATE_UPDATE);
  }
  static bool IsLive(const Component& component) { return component._live; }
  static bool IsStarted(const Component& component) { return component._started; }
  static int32_t& Slot(Component& component) { return component._updateSlot; }
};

// The demangled name of an object's dynamic type, without namespaces.
std::string TypeName(const Object& object);

}  // namespace lorimend
