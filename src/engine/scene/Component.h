#pragma once
// The unit of behaviour on a node. The engine calls, in order: OnCreate at the first activation, OnEnable each time
// the component becomes active and enabled, OnStart once before its first Update, then Update and LateUpdate once a
// frame while it is active, OnDisable, and OnDestroy before it is deleted. Application notices (pause, focus, quit,
// low memory) reach every active component.

#include "engine/core/Object.h"

#include <cstdint>

namespace lorimend {

class Node;
class Scene;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Node& GetNode() const { return *_node; }
  Scene& GetScene() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on a node that is active in the hierarchy, and created.
  bool IsActiveAndEnabled() const;
  // Removed and deleted at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return _destroying; }

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The base versions tell the engine that this type has no per-frame work, so it stops calling them.
  virtual void Update() { _flags |= NO_UPDATE; }
  virtual void LateUpdate() { _flags |= NO_LATE_UPDATE; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool paused) {}
  virtual void OnFocus(bool focused) {}
  virtual void OnQuit() {}
  virtual void OnLowMemory() {}
  // The node's rectangle changed size (its own values, or its parent's size through stretching anchors).
  virtual void OnRectChanged() {}
  // A direct child was added, removed, reordered, activated or deactivated: what layout reacts to.
  virtual void OnChildrenChanged() {}
  // A direct child's rectangle changed size.
  virtual void OnChildResized(Node& child) {}

 private:
  friend class Node;
  friend class SceneManager;
  friend class ComponentLifecycle;
  static constexpr uint8_t NO_UPDATE = 1;
  static constexpr uint8_t NO_LATE_UPDATE = 2;

  Node* _node = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  bool _live = false;  // OnEnable ran and OnDisable has not
  bool _destroying = false;
  uint8_t _flags = 0;
  int32_t _updateSlot = -1;
};

}  // namespace lorimend
