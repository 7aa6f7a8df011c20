#pragma once
// The one panel manager: callers show and hide panels by their type and never hold panels of their own. It keeps one
// panel of each type, builds a panel from its template the first time one is asked for, and keeps the history of
// shown panels for the back action. A second manager that wakes removes itself. A manager that outlives its scene
// forgets the panels that went with the old scene and takes up the ones placed in each scene that loads.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/panels/UIPanel.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace lorimend {

// Builds a panel's inactive subtree under the container and answers its root, which carries the panel.
struct PanelTemplate {
  std::type_index type;
  std::function<Node&(Node& container)> build;

  template <typename T>
    requires std::derived_from<T, UIPanel>
  static PanelTemplate Of(std::function<Node&(Node& container)> build) {
    return {typeid(T), std::move(build)};
  }
};

class UIManager : public Component {
 public:
  // The manager that Instance makes when none was placed draws its panels above the play screens.
  static constexpr int FALLBACK_SORT_ORDER = 500;

  static UIManager& Instance();
  static bool HasInstance();

  // Where panels built from templates go; the manager's own node when unset at wake.
  Ref<Node> panelContainer;
  bool keepAcrossScenes = true;
  std::vector<PanelTemplate> panelTemplates;

  void RegisterPanel(UIPanel* panel);

  template <typename T>
  T* ShowPanel(const std::any& data = {}) {
    auto* panel = static_cast<T*>(GetOrCreatePanel(typeid(T)));
    if (!panel) return nullptr;
    if (data.has_value()) panel->ReceiveData(data);
    panel->Show();
    _panelHistory.emplace_back(panel);
    return panel;
  }
  template <typename T>
  void HidePanel() {
    HidePanel(Alive(typeid(T)));
  }
  void HidePanel(UIPanel* panel);
  void DestroyPanel(UIPanel* panel);
  template <typename T>
  void DestroyPanel() {
    if (UIPanel* panel = Alive(typeid(T))) DestroyPanel(panel);
  }
  void HideAllPanels();
  void DestroyAllPanels();
  void HideTopPanel();
  // The back action: hides the top panel and shows nothing again.
  void ShowPreviousPanel() { HideTopPanel(); }

  template <typename T>
  bool IsPanelActive() const {
    const UIPanel* panel = Alive(typeid(T));
    return panel && panel->GetNode().ActiveSelf();
  }
  template <typename T>
  T* GetPanel() const {
    auto found = _registeredPanels.find(typeid(T));
    return found == _registeredPanels.end() ? nullptr : static_cast<T*>(found->second.Get());
  }
  template <typename T>
  T* GetActivePanel() const {
    return IsPanelActive<T>() ? static_cast<T*>(Alive(typeid(T))) : nullptr;
  }
  std::vector<UIPanel*> GetAllActivePanels() const;
  template <typename T>
  std::vector<T*> GetAllPanelsOfType() const {
    std::vector<T*> panels;
    for (const auto& [type, entry] : _registeredPanels) {
      if (auto* panel = dynamic_cast<T*>(AliveEntry(entry))) panels.push_back(panel);
    }
    return panels;
  }
  template <typename T>
  bool PanelExists() const {
    return Alive(typeid(T)) != nullptr;
  }
  template <typename T>
  void TogglePanel(const std::any& data = {}) {
    if (IsPanelActive<T>()) {
      HidePanel<T>();
    } else {
      ShowPanel<T>(data);
    }
  }
  template <typename T>
  void ShowPanelExclusive(const std::any& data = {}) {
    HideAllPanels();
    ShowPanel<T>(data);
  }
  // Shows after delay seconds of game time; the wait ends with the manager.
  template <typename T>
  Task<> ShowPanelWithDelay(float delay, std::any data = {}) {
    return Run(ShowLater<T>(delay, std::move(data)));
  }
  template <typename T>
  Task<> HidePanelWithDelay(float delay) {
    return Run(HideLater<T>(delay));
  }

  // The history, bottom first, for the back action and for tests.
  std::vector<UIPanel*> History() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  template <typename T>
  Task<> ShowLater(float delay, std::any data) {
    co_await Seconds(delay);
    ShowPanel<T>(data);
  }
  template <typename T>
  Task<> HideLater(float delay) {
    co_await Seconds(delay);
    HidePanel<T>();
  }

  static UIPanel* AliveEntry(const Ref<UIPanel>& entry);
  UIPanel* Alive(std::type_index type) const;
  UIPanel* GetOrCreatePanel(std::type_index type);
  void CacheTemplates();
  void FindScenePanels();
  void ReachLoadedScene();
  void RemoveFromHistory(const UIPanel* panel);

  static inline Ref<UIManager> _instance;
  std::map<std::type_index, Ref<UIPanel>> _registeredPanels;
  std::map<std::type_index, PanelTemplate> _templateCache;
  std::vector<Ref<UIPanel>> _panelHistory;
};

}  // namespace lorimend
