/*
 * Keeps the node tree, its activity and its rectangles. A parent owns its children and each child
 * points back to it, so a node changes parent by way of Detach, which hands its ownership over.
 * Activity is cached in each node and pushed down the subtree before any component hears of it.
 * Rectangle changes mark cached transforms dirty downwards, and LocalToWorld rebuilds them from
 * the ancestors when asked. Changes that may show are reported to the scene manager.
 */
#include "engine/scene/Node.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {
namespace {

void MarkVisualChange() { SceneManager::Get().MarkChanged(); }

// Size is the anchor span times the parent's size plus the size delta, so with no span on either
// axis the parent's size has no effect.
bool StretchesWithParent(const Node& node) {
  return node.AnchorMin().x != node.AnchorMax().x || node.AnchorMin().y != node.AnchorMax().y;
}

}  // namespace

Node::Node(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

Node::~Node() {
  // Children first, then components, each ending what it owns.
  _children.clear();
  // Left to the language, members would go in reverse order of declaration, components before
  // children.
  _components.clear();
}

Scene& Component::GetScene() const { return _node->GetScene(); }

// ---- Hierarchy

Node& Node::AddChild(std::string name, bool active) {
  auto child = std::make_unique<Node>(*_scene, std::move(name));
  child->_parent = this;
  child->_activeSelf = active;
  child->_activeInHierarchy = active && _activeInHierarchy;
  Node& result = *child;
  _children.push_back(std::move(child));
  MarkVisualChange();
  ChildrenChanged();
  return result;
}

// Needs a parent. The caller must keep the result, since dropping it deletes the node and its
// subtree.
std::unique_ptr<Node> Node::Detach() {
  auto& siblings = _parent->_children;
  auto found =
      std::find_if(siblings.begin(), siblings.end(), [this](const auto& child) { return child.get() == this; });
  std::unique_ptr<Node> self = std::move(*found);
  siblings.erase(found);
  Node* parent = std::exchange(_parent, nullptr);
  if (!parent->_destroying) parent->ChildrenChanged();
  return self;
}

void Node::SetParent(Node& parent, int index) {
  if (&parent == _parent && index < 0) {
    SetAsLastSibling();
    return;
  }
  // Refuses a move that would make a loop, and refuses a root, which no parent owns.
  if (&parent == this || parent.IsDescendantOf(*this) || !_parent) return;
  auto self = Detach();
  _parent = &parent;
  auto& siblings = parent._children;
  // The index counts siblings after the node has been taken out; one at or past the end appends.
  auto at = index < 0 || static_cast<size_t>(index) >= siblings.size() ? siblings.end() : siblings.begin() + index;
  siblings.insert(at, std::move(self));
  // Inactive nodes are included, because the whole subtree may have come from another scene.
  Visit(true, [&](const Node& node) {
    const_cast<Node&>(node)._scene = parent._scene;
    return true;
  });
  MarkSubtreeDirty();
  RectChanged();
  // Waits until parent, scene and rectangle are set, since it may run OnCreate and OnEnable.
  UpdateActiveInHierarchy();
  MarkVisualChange();
  parent.ChildrenChanged();
}

int Node::SiblingIndex() const {
  if (!_parent) return 0;
  const auto& siblings = _parent->_children;
  for (size_t index = 0; index < siblings.size(); ++index) {
    if (siblings[index].get() == this) return static_cast<int>(index);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  int last = static_cast<int>(siblings.size()) - 1;
  int target = index < 0 || index > last ? last : index;
  int current = SiblingIndex();
  if (target == current) return;
  auto self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + current);
  // The target is the final position: moving A to 2 in A, B, C leaves B, C and inserts at the end,
  // giving B, C, A.
  siblings.insert(siblings.begin() + target, std::move(self));
  MarkVisualChange();
  _parent->ChildrenChanged();
}

bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* node = _parent; node; node = node->_parent) {
    if (node == &ancestor) return true;
  }
  return false;
}

// Follows only the first child of each name, without going back to try a namesake. Empty segments
// are skipped, so "/A//B" equals "A/B", and an empty path gives this node.
Node* Node::FindChildPath(std::string_view path) const {
  const Node* node = this;
  while (node && !path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : node->_children) {
      if (child->_name == segment) {
        next = child.get();
        break;
      }
    }
    node = next;
  }
  return const_cast<Node*>(node);
}

Node* Node::FindDescendant(std::string_view name, bool includeInactive) {
  Node* result = nullptr;
  Visit(includeInactive, [&](const Node& node) {
    if (node._name == name) result = const_cast<Node*>(&node);
    return result == nullptr;
  });
  return result;
}

std::string Node::Path() const {
  std::vector<const Node*> chain;
  // Stops short of the root, whose own path is therefore empty.
  for (const Node* node = this; node && node->_parent; node = node->_parent) chain.push_back(node);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->_name;
  }
  return path;
}

// ---- Activity

void Node::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  UpdateActiveInHierarchy();
  MarkVisualChange();
  if (_parent) _parent->ChildrenChanged();
}

void Node::UpdateActiveInHierarchy() {
  bool parentActive = _parent ? _parent->_activeInHierarchy : true;
  bool nowActive = _activeSelf && parentActive;
  if (nowActive == _activeInHierarchy) return;

  // The whole subtree changes state before any callback runs.
  std::vector<Node*> changed;
  auto collect = [&](auto& self, Node& node) -> void {
    node._activeInHierarchy = nowActive;
    changed.push_back(&node);
    for (auto& child : node._children) {
      // A child switched off itself is inactive either way, so its subtree keeps its state.
      if (child->_activeSelf) self(self, *child);
    }
  };
  collect(collect, *this);

  for (Node* node : changed) {
    // An earlier callback may have flipped this node back, and that nested call has already dealt
    // with its components.
    if (node->_activeInHierarchy != nowActive || node->_destroying) continue;
    // Goes by index because a callback may add components and reallocate the vector.
    for (size_t index = 0; index < node->_components.size(); ++index) {
      Component& component = *node->_components[index];
      if (nowActive) {
        ComponentLifecycle::Create(component);
        ComponentLifecycle::Enable(component);
      } else {
        ComponentLifecycle::Disable(component);
      }
    }
  }
}

void Node::Destroy() {
  if (_destroying || !_parent) return;
  _destroying = true;
  SceneManager::Get().ScheduleDestroy(*this);
  // The parent's components hear at once, though the node stays among the children until the end
  // of the frame.
  _parent->ChildrenChanged();
}

// ---- Components

void Node::Attach(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached._node = this;
  _components.push_back(std::move(component));
  // On an inactive node both calls wait for UpdateActiveInHierarchy.
  if (_activeInHierarchy && !_destroying) {
    ComponentLifecycle::Create(attached);
    ComponentLifecycle::Enable(attached);
  }
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (enabled) {
    // Enable checks the node's activity itself but Create does not, hence the test here.
    if (_node->ActiveInHierarchy()) ComponentLifecycle::Create(*this);
    ComponentLifecycle::Enable(*this);
  } else {
    ComponentLifecycle::Disable(*this);
  }
  SceneManager::Get().MarkChanged();
}

bool Component::IsActiveAndEnabled() const { return _live; }

void Component::Destroy() {
  if (_destroying) return;
  // From here on Get skips the component and Enable refuses it.
  _destroying = true;
  SceneManager::Get().ScheduleDestroy(*this);
}

// ---- Rectangle

void Node::SetAnchors(Vec2 min, Vec2 max) {
  if (min == _anchorMin && max == _anchorMax) return;
  _anchorMin = min;
  _anchorMax = max;
  RectChanged();
}

void Node::SetPivot(Vec2 pivot) {
  if (pivot == _pivot) return;
  _pivot = pivot;
  // The local rectangle shifts with the pivot even when its size stays, so the full notice goes
  // out.
  RectChanged();
}

void Node::SetAnchoredPosition(Vec2 position) {
  if (position == _anchoredPosition) return;
  _anchoredPosition = position;
  // A move changes no size, so transforms go stale but no size callback runs.
  MarkSubtreeDirty();
}

void Node::SetSizeDelta(Vec2 sizeDelta) {
  if (sizeDelta == _sizeDelta) return;
  _sizeDelta = sizeDelta;
  RectChanged();
}

void Node::SetScale(Vec2 scale) {
  if (scale == _scale) return;
  _scale = scale;
  MarkSubtreeDirty();
}

void Node::SetRotation(float degrees) {
  if (degrees == _rotation) return;
  _rotation = degrees;
  MarkSubtreeDirty();
}

// With insets 10 left and 30 right, pivot 0.5 and a parent 200 wide, the delta is -40 and the
// position 5 - 15 = -10. The node is 160 wide with its pivot at 90, so it spans 10 to 170.
void Node::Stretch(Insets insets) {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({-(insets.left + insets.right), -(insets.bottom + insets.top)});
  SetAnchoredPosition(
      {insets.left * (1 - _pivot.x) - insets.right * _pivot.x, insets.bottom * (1 - _pivot.y) - insets.top * _pivot.y});
}

void Node::Place(Vec2 anchor, Vec2 size, Vec2 position) {
  SetAnchors(anchor, anchor);
  // With the pivot on the anchor, (1, 1) and a zero position put the node's top right corner on
  // the parent's.
  SetPivot(anchor);
  SetSizeDelta(size);
  SetAnchoredPosition(position);
}

Vec2 Node::Size() const {
  if (!_parent) return _sizeDelta;
  return (_anchorMax - _anchorMin) * _parent->Size() + _sizeDelta;
}

void Node::SetSize(Vec2 size) {
  Vec2 parentSize = _parent ? _parent->Size() : Vec2(0, 0);
  // Solves Size for the delta: 150 wanted across a full span of 200 gives -50. A stretched node
  // still follows later changes of its parent.
  SetSizeDelta(size - (_anchorMax - _anchorMin) * parentSize);
}

Rect Node::LocalRect() const {
  Vec2 size = Size();
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

const Affine& Node::LocalToWorld() const {
  if (!_worldDirty) return _localToWorld;
  Vec2 pivotPosition = _anchoredPosition;
  Affine parentTransform(1.f);
  if (_parent) {
    Rect parentRect = _parent->LocalRect();
    Vec2 anchorMin = parentRect.Min() + parentRect.Size() * _anchorMin;
    Vec2 anchorMax = parentRect.Min() + parentRect.Size() * _anchorMax;
    // In a parent spanning -100 to 100, anchors 0.5 and 1 lie at 0 and 100, so a pivot of 0.25
    // adds 25 to the anchored position.
    pivotPosition += anchorMin + (anchorMax - anchorMin) * _pivot;
    parentTransform = _parent->LocalToWorld();
  }
  // Applied from right to left: scale and rotation act while the pivot is at the origin, then the
  // node is placed in its parent.
  _localToWorld = parentTransform * Translation(pivotPosition) * RotationDegrees(_rotation) * Scaling(_scale);
  _worldDirty = false;
  return _localToWorld;
}

Affine Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void Node::WorldCorners(Vec2 corners[4]) const {
  Rect rect = LocalRect();
  const Affine& transform = LocalToWorld();
  corners[0] = Apply(transform, {rect.x, rect.y});
  corners[1] = Apply(transform, {rect.x, rect.y + rect.height});
  corners[2] = Apply(transform, {rect.x + rect.width, rect.y + rect.height});
  corners[3] = Apply(transform, {rect.x + rect.width, rect.y});
}

// A rotated node's box is larger than its rectangle: 100 by 100 at 45 degrees gives about 141 each
// way.
Rect Node::WorldRect() const {
  Vec2 corners[4];
  WorldCorners(corners);
  Vec2 min = corners[0], max = corners[0];
  for (const Vec2& corner : corners) {
    min = glm::min(min, corner);
    max = glm::max(max, corner);
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void Node::MarkSubtreeDirty() {
  // Outside the tree's active part a node draws nothing, so moving it changes nothing on screen (a hint's endless
  // bob while it is hidden); what activates it marks the change.
  if (_activeInHierarchy) MarkVisualChange();
  // Computing a node's transform computes its ancestors' first, so a dirty node's subtree is dirty already.
  if (_worldDirty) return;
  _worldDirty = true;
  for (auto& child : _children) child->MarkSubtreeDirty();
}

void Node::ChildrenChanged() {
  for (size_t index = 0; index < _components.size(); ++index) ComponentLifecycle::ChildrenChanged(*_components[index]);
}

void Node::RectChanged() {
  // Transforms are marked first, so the callbacks below read fresh ones. The parent's components
  // hear before the node's own, and stretching children come last.
  MarkSubtreeDirty();
  if (_parent) {
    for (size_t index = 0; index < _parent->_components.size(); ++index) {
      ComponentLifecycle::ChildResized(*_parent->_components[index], *this);
    }
  }
  for (size_t index = 0; index < _components.size(); ++index) ComponentLifecycle::RectChanged(*_components[index]);
  for (size_t index = 0; index < _children.size(); ++index) {
    if (StretchesWithParent(*_children[index])) _children[index]->RectChanged();
  }
}

}  // namespace lorimend
