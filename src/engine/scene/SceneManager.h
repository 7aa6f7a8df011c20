#pragma once
// Holds the loaded scenes and runs their components' life cycle: starts, updates, late updates, application notices
// and the destruction that takes effect at the end of each frame. Scenes are built by registered functions; loading
// one replaces the active scene at the end of the frame, and only the persistent scene's nodes survive.

#include "engine/core/Signal.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static SceneManager& Get();

  void Register(std::string name, Builder build);
  bool IsRegistered(const std::string& name) const { return _builders.contains(name); }
  std::vector<std::string> RegisteredNames() const;
  // Replaces the active scene at the end of the frame. False for a name that was never registered.
  bool Load(const std::string& name);
  // Replaces the active scene at once; for start-up, outside any frame.
  bool LoadNow(const std::string& name);

  Scene* Active() const { return _active.get(); }
  Scene& Persistent() const { return *_persistent; }
  // Moves a node (with its subtree) to the persistent scene's root.
  void KeepAcrossScenes(Node& node);
  // After a scene has been built and its nodes woken.
  Signal<Scene&> SceneLoaded;

  Vec2 ScreenSize() const { return _screenSize; }
  void SetScreenSize(Vec2 size);

  // ---- Frame phases, called by the frame loop.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void EndFrame();
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();
  void NotifyLowMemory();
  // Destroys every scene, persistent included; for the end of the program.
  void UnloadAll();

  // Anything that changes what is drawn marks the frame; a frame that nothing marked is not drawn.
  void MarkChanged() { _changed = true; }
  bool TakeChanged() { return std::exchange(_changed, false); }

  // Searches across the loaded scenes: the active one first, then the persistent one.
  template <typename T>
  T* FindFirst(bool includeInactive = false) const {
    for (Scene* scene : Scenes()) {
      if (T* found = scene->Root().FindInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> result;
    for (Scene* scene : Scenes()) {
      auto found = scene->Root().FindAllInChildren<T>(includeInactive);
      result.insert(result.end(), found.begin(), found.end());
    }
    return result;
  }
  Node* FindNode(std::string_view name, bool includeInactive = false) const;
  std::vector<Scene*> Scenes() const;

  // ---- Used by nodes and components.
  void ScheduleDestroy(Node& node) { _doomedNodes.push_back(&node); }
  void ScheduleDestroy(Component& component) { _doomedComponents.push_back(&component); }
  void Enlist(Component& component);
  void Delist(Component& component);

 private:
  SceneManager();
  void SwitchScene(const std::string& name);
  void DestroyNow(Node& node);

  std::map<std::string, Builder, std::less<>> _builders;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scene> _active;
  std::optional<std::string> _pendingLoad;
  Vec2 _screenSize{1080, 1920};
  bool _changed = true;

  std::vector<Component*> _updating;  // live components, in the order they were enabled; null once delisted
  std::vector<Component*> _starting;  // live components whose OnStart has not run
  std::vector<Node*> _doomedNodes;
  std::vector<Component*> _doomedComponents;
};

}  // namespace lorimend
