/*
 * Keeps one active scene beside a persistent one and runs component callbacks from lists, so the
 * update phases need not walk the trees. Enlist appends a component and records its index; Delist
 * blanks the entry instead of erasing it, which keeps running loops valid, and RunLateUpdates
 * closes the gaps. Destruction is queued during the frame and carried out in EndFrame, which then
 * performs a pending scene switch. DestroyNow is the shared path for queued nodes, scene switches
 * and UnloadAll.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Lifecycle.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";

// Calls visit(component) for every component of the subtree, pre-order, tolerating changes made by the calls.
template <typename Visitor>
void ForEachComponent(Node& root, bool includeInactive, Visitor&& visit) {
  // The nodes are listed before the first visit, so children added or moved by a visit do not
  // disturb the walk. Component counts are read afresh, so a component added to a node still ahead
  // is visited too.
  std::vector<Node*> nodes;
  root.Visit(includeInactive, [&](const Node& node) {
    nodes.push_back(const_cast<Node*>(&node));
    return true;
  });
  for (Node* node : nodes) {
    for (size_t index = 0; index < node->ComponentCount(); ++index) visit(node->ComponentAt(index));
  }
}

}  // namespace

SceneManager::SceneManager() { _persistent = std::make_unique<Scene>(PERSISTENT_SCENE_NAME, _screenSize); }

SceneManager& SceneManager::Get() {
  static SceneManager manager;
  return manager;
}

void SceneManager::Register(std::string name, Builder build) { _builders[std::move(name)] = std::move(build); }

std::vector<std::string> SceneManager::RegisteredNames() const {
  std::vector<std::string> names;
  names.reserve(_builders.size());
  for (const auto& [name, build] : _builders) names.push_back(name);
  return names;
}

bool SceneManager::Load(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("[SceneManager] No scene is named '{}'", name);
    return false;
  }
  // Only the name is kept, so of several loads in one frame the last one wins.
  _pendingLoad = name;
  return true;
}

bool SceneManager::LoadNow(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("[SceneManager] No scene is named '{}'", name);
    return false;
  }
  SwitchScene(name);
  return true;
}

void SceneManager::SwitchScene(const std::string& name) {
  if (_active) {
    // The old scene is still the active one while its components are disabled and destroyed, so
    // their callbacks can reach it through Active(). A root has no parent to be detached from; the
    // reset below frees the tree.
    DestroyNow(_active->Root());
    _active.reset();
  }
  // Active before it is built, so code run by the builder already finds the new scene through
  // Active().
  _active = std::make_unique<Scene>(name, _screenSize);
  _builders.at(name)(*_active);
  MarkChanged();
  SceneLoaded.Emit(*_active);
}

void SceneManager::KeepAcrossScenes(Node& node) {
  if (&node.GetScene() == _persistent.get()) return;
  node.SetParent(_persistent->Root());
}

void SceneManager::SetScreenSize(Vec2 size) {
  _screenSize = size;
  for (Scene* scene : Scenes()) scene->Root().SetSizeDelta(size);
}

std::vector<Scene*> SceneManager::Scenes() const {
  std::vector<Scene*> scenes;
  if (_active) scenes.push_back(_active.get());
  scenes.push_back(_persistent.get());
  return scenes;
}

Node* SceneManager::FindNode(std::string_view name, bool includeInactive) const {
  for (Scene* scene : Scenes()) {
    for (size_t index = 0; index < scene->Root().ChildCount(); ++index) {
      if (Node* found = scene->Root().Child(index).FindDescendant(name, includeInactive)) return found;
    }
  }
  return nullptr;
}

// ---- Update lists

void SceneManager::Enlist(Component& component) {
  // The slot is the component's index in _updating, which lets Delist find it without a search.
  ComponentLifecycle::Slot(component) = static_cast<int32_t>(_updating.size());
  _updating.push_back(&component);
  if (!ComponentLifecycle::IsStarted(component)) _starting.push_back(&component);
}

void SceneManager::Delist(Component& component) {
  int32_t& slot = ComponentLifecycle::Slot(component);
  // The entry must still hold this component, or an outdated slot would blank somebody else's.
  if (slot >= 0 && static_cast<size_t>(slot) < _updating.size() && _updating[slot] == &component) {
    _updating[slot] = nullptr;
  }
  slot = -1;
  std::replace(_starting.begin(), _starting.end(), &component, static_cast<Component*>(nullptr));
}

void SceneManager::RunStarts() {
  while (!_starting.empty()) {
    // The batch is moved out because a start may enable further components, which land in
    // _starting and are run by the next round. The clear is needed since a moved-from vector has
    // no guaranteed content.
    auto starting = std::move(_starting);
    _starting.clear();
    for (Component* component : starting) {
      if (component) ComponentLifecycle::Start(*component);
    }
  }
}

void SceneManager::RunUpdates() {
  // The count is fixed first, so a component enabled during the pass is left for a later one.
  // Entries are read by index because an Enlist can reallocate the vector and a Delist can blank
  // an entry ahead.
  size_t count = _updating.size();
  for (size_t index = 0; index < count; ++index) {
    Component* component = _updating[index];
    if (component && ComponentLifecycle::WantsUpdate(*component)) ComponentLifecycle::Update(*component);
  }
}

void SceneManager::RunLateUpdates() {
  size_t count = _updating.size();
  for (size_t index = 0; index < count; ++index) {
    Component* component = _updating[index];
    if (component && ComponentLifecycle::WantsLateUpdate(*component)) ComponentLifecycle::LateUpdate(*component);
  }
  // Drop the holes left by disabled components, keeping the order.
  size_t live = 0;
  // With [A, null, B], A keeps slot 0, B moves to slot 1 and the size becomes 2. This waits until
  // the loop above has ended, since moving entries during it could skip a component.
  for (size_t index = 0; index < _updating.size(); ++index) {
    if (!_updating[index]) continue;
    ComponentLifecycle::Slot(*_updating[index]) = static_cast<int32_t>(live);
    _updating[live++] = _updating[index];
  }
  _updating.resize(live);
}

// ---- Notices

void SceneManager::NotifyPause(bool paused) {
  for (Scene* scene : Scenes()) {
    ForEachComponent(scene->Root(), false, [&](Component& component) {
      if (ComponentLifecycle::IsLive(component)) ComponentLifecycle::Pause(component, paused);
    });
  }
}

void SceneManager::NotifyFocus(bool focused) {
  for (Scene* scene : Scenes()) {
    ForEachComponent(scene->Root(), false, [&](Component& component) {
      if (ComponentLifecycle::IsLive(component)) ComponentLifecycle::Focus(component, focused);
    });
  }
}

void SceneManager::NotifyQuit() {
  for (Scene* scene : Scenes()) {
    ForEachComponent(scene->Root(), false, [&](Component& component) {
      if (ComponentLifecycle::IsLive(component)) ComponentLifecycle::Quit(component);
    });
  }
}

void SceneManager::NotifyLowMemory() {
  for (Scene* scene : Scenes()) {
    ForEachComponent(scene->Root(), false, [&](Component& component) {
      if (ComponentLifecycle::IsLive(component)) ComponentLifecycle::LowMemory(component);
    });
  }
}

// ---- Destruction

void SceneManager::DestroyNow(Node& root) {
  // Mark first, so that callbacks which destroy parts of this subtree again change nothing.
  std::vector<Node*> nodes;
  root.Visit(true, [&](const Node& node) {
    auto& doomed = const_cast<Node&>(node);
    doomed._destroying = true;
    for (auto& component : doomed._components) component->_destroying = true;
    nodes.push_back(&doomed);
    return true;
  });
  // The whole subtree is disabled before the first component is destroyed. Both loops use an index
  // and reread the size, so a callback that adds a component does not break them.
  for (Node* node : nodes) {
    for (size_t index = 0; index < node->_components.size(); ++index) {
      ComponentLifecycle::Disable(*node->_components[index]);
    }
  }
  for (Node* node : nodes) {
    for (size_t index = 0; index < node->_components.size(); ++index) {
      ComponentLifecycle::Destroy(*node->_components[index]);
    }
    node->EndOwned();
  }
  if (root._parent) root.Detach();  // the returned owner deletes the subtree here
  MarkChanged();
}

void SceneManager::EndFrame() {
  // Destroy callbacks may schedule more destruction, so rounds repeat until both lists stay empty.
  // Within a round components go first, because GetNode needs the node that holds them.
  while (!_doomedComponents.empty() || !_doomedNodes.empty()) {
    auto components = std::move(_doomedComponents);
    _doomedComponents.clear();
    for (Component* component : components) {
      Node& node = component->GetNode();
      ComponentLifecycle::Destroy(*component);
      std::erase_if(node._components, [component](const auto& held) { return held.get() == component; });
    }
    auto nodes = std::move(_doomedNodes);
    _doomedNodes.clear();
    // Only the top of each doomed subtree: its descendants go with it.
    std::vector<Node*> tops;
    // If a panel and a button inside it are both scheduled, the button finds its marked ancestor
    // and is skipped. Destroying both would touch the button after the panel had deleted it.
    for (Node* node : nodes) {
      bool underDoomed = false;
      for (Node* ancestor = node->_parent; ancestor && !underDoomed; ancestor = ancestor->_parent) {
        underDoomed = ancestor->_destroying;
      }
      if (!underDoomed) tops.push_back(node);
    }
    for (Node* node : tops) DestroyNow(*node);
  }
  if (_pendingLoad) {
    // Emptied before the switch, so a Load called while the new scene is built stays pending for
    // the next EndFrame.
    std::string name = std::exchange(_pendingLoad, std::nullopt).value();
    SwitchScene(name);
  }
}

void SceneManager::UnloadAll() {
  _pendingLoad.reset();
  if (_active) {
    DestroyNow(_active->Root());
    _active.reset();
  }
  DestroyNow(_persistent->Root());
  // Replaced rather than reset, because Persistent() and Scenes() use the pointer without a null
  // check.
  _persistent = std::make_unique<Scene>(PERSISTENT_SCENE_NAME, _screenSize);
  // Whatever waited for the end of the frame has just gone with its scene.
  _doomedNodes.clear();
  _doomedComponents.clear();
  _updating.clear();
  _starting.clear();
}

}  // namespace lorimend
