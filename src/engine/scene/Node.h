#pragma once
// A named node of the scene tree: it owns its children and its components, and carries a rectangle placed in its
// parent's rectangle by anchors, pivot, anchored position and size delta, then scaled and rotated about the pivot.
// Y points up. A node is active in the hierarchy when it and all its ancestors are active. Destruction takes effect
// at the end of the frame, so raw pointers to nodes stay valid until then; keep a Ref<Node> for longer.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lorimend {

class Scene;

class Node final : public Object {
 public:
  Node(Scene& scene, std::string name);
  ~Node() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Scene& GetScene() const { return *_scene; }

  // ---- Hierarchy
  Node* Parent() const { return _parent; }
  size_t ChildCount() const { return _children.size(); }
  Node& Child(size_t index) const { return *_children[index]; }
  // A new child, last among its siblings. An inactive child wakes when it is activated.
  Node& AddChild(std::string name, bool active = true);
  // Moves this node under another parent, keeping its local rectangle values. index -1 appends.
  void SetParent(Node& parent, int index = -1);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsDescendantOf(const Node& ancestor) const;
  // "A/B/C" relative to this node.
  Node* FindChildPath(std::string_view path) const;
  // Depth first, in child order, this node included.
  Node* FindDescendant(std::string_view name, bool includeInactive = false);
  // The path from the scene's root, as "A/B/C".
  std::string Path() const;

  // ---- Activity
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  // This node and its subtree go at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return _destroying; }

  // ---- Components
  template <typename T, typename... Args>
    requires std::is_base_of_v<Component, T>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
  }
  template <typename T>
  T* Get() const {
    for (const auto& component : _components) {
      if (auto* found = dynamic_cast<T*>(component.get()); found && !component->IsDestroying()) return found;
    }
    return nullptr;
  }
  template <typename T>
  T& GetOrAdd() {
    if (T* found = Get<T>()) return *found;
    return Add<T>();
  }
  template <typename T>
  T* GetInParent() const {
    for (const Node* node = this; node; node = node->_parent) {
      if (T* found = node->Get<T>()) return found;
    }
    return nullptr;
  }
  // Depth first, in child order, this node included.
  template <typename T>
  T* FindInChildren(bool includeInactive = false) const {
    T* result = nullptr;
    Visit(includeInactive, [&](const Node& node) {
      result = node.Get<T>();
      return result == nullptr;
    });
    return result;
  }
  template <typename T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> result;
    Visit(includeInactive, [&](const Node& node) {
      for (const auto& component : node._components) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->IsDestroying()) {
          result.push_back(found);
        }
      }
      return true;
    });
    return result;
  }
  size_t ComponentCount() const { return _components.size(); }
  Component& ComponentAt(size_t index) const { return *_components[index]; }

  // Calls visit(node) depth first in child order, this node first, while it answers true. Inactive subtrees are
  // skipped unless asked for.
  template <typename Visitor>
  bool Visit(bool includeInactive, Visitor&& visit) const {
    if (!includeInactive && !_activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (size_t index = 0; index < _children.size(); ++index) {
      if (!_children[index]->Visit(includeInactive, visit)) return false;
    }
    return true;
  }

  // ---- Rectangle
  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  Vec2 Pivot() const { return _pivot; }
  Vec2 AnchoredPosition() const { return _anchoredPosition; }
  Vec2 SizeDelta() const { return _sizeDelta; }
  Vec2 Scale() const { return _scale; }
  float Rotation() const { return _rotation; }

  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchorMin(Vec2 min) { SetAnchors(min, _anchorMax); }
  void SetAnchorMax(Vec2 max) { SetAnchors(_anchorMin, max); }
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 sizeDelta);
  void SetScale(Vec2 scale);
  void SetScale(float scale) { SetScale(Vec2(scale)); }
  // Degrees, counter-clockwise, about the pivot.
  void SetRotation(float degrees);

  // Fills the parent, with insets from its edges.
  void Stretch(Insets insets = {});
  // Anchors and pivot at one point of the parent (0..1 each), with this size.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
  // The size of the rectangle; sets the size delta so that the rectangle has this size.
  Vec2 Size() const;
  void SetSize(Vec2 size);
  void SetWidth(float width) { SetSize({width, Size().y}); }
  void SetHeight(float height) { SetSize({Size().x, height}); }

  // The rectangle in this node's own space: the pivot is at the origin.
  Rect LocalRect() const;
  // The transform from this node's space to the scene's (window pixels, origin bottom left).
  const Affine& LocalToWorld() const;
  Affine WorldToLocal() const;
  // The four corners in world space: bottom left, top left, top right, bottom right.
  void WorldCorners(Vec2 corners[4]) const;
  // The bounding box of the world corners.
  Rect WorldRect() const;

  // For layout: a node whose rectangle a layout group controls.
  bool IgnoreLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class ComponentLifecycle;

  void Attach(std::unique_ptr<Component> component);
  void RectChanged();
  void ChildrenChanged();
  void MarkSubtreeDirty();
  void UpdateActiveInHierarchy();
  std::unique_ptr<Node> Detach();

  Scene* _scene;
  std::string _name;
  Node* _parent = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::unique_ptr<Component>> _components;

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{0, 0};
  Vec2 _sizeDelta{100, 100};
  Vec2 _scale{1, 1};
  float _rotation = 0;

  mutable Affine _localToWorld{1.f};
  mutable bool _worldDirty = true;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _destroying = false;
  bool _ignoreLayout = false;
};

}  // namespace lorimend
