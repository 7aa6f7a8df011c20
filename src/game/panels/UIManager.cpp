/*
 * Keeps a registry with one panel per exact class, and builds a missing one from its template.
 * Panels found in scenes and panels built on demand both enter through RegisterPanel, and lookups
 * pass through AliveEntry, so a panel being destroyed counts as absent. The history is a separate
 * list whose back is the top panel; hiding or destroying a panel here removes its entry. Instance
 * returns the held manager, else finds one in the scenes, else builds one.
 */
#include "game/panels/UIManager.h"

#include "engine/render/Canvas.h"
#include "engine/scene/SceneManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace lorimend {
namespace {

constexpr const char* MANAGER_NODE = "UIManager";

// The class name as written, without the namespace, for the log.
std::string TypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free as deleter.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keeps what follows the last colons: lorimend::NoInternet becomes NoInternet.
  if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace

UIManager& UIManager::Instance() {
  if (HasInstance()) return *_instance.Get();
  // A manager in a scene can be asked for before its own OnCreate has set _instance.
  for (UIManager* found : SceneManager::Get().FindAll<UIManager>()) {
    if (!found->IsDestroying() && !found->GetNode().IsDestroying()) {
      _instance = found;
      return *found;
    }
  }
  Scene* scene = SceneManager::Get().Active();
  Node& root = scene ? scene->Root() : SceneManager::Get().Persistent().Root();
  Node& node = root.AddChild(MANAGER_NODE, false);
  node.Stretch();
  // Its own canvas, so that panels built under it draw wherever it was made.
  node.Add<Canvas>().SetSortOrder(FALLBACK_SORT_ORDER);
  auto& manager = node.Add<UIManager>();
  // Activated last, once the canvas and the manager are both on the node.
  node.SetActive(true);
  return manager;
}

bool UIManager::HasInstance() {
  const UIManager* held = _instance.Get();
  return held && !held->IsDestroying() && !held->GetNode().IsDestroying();
}

void UIManager::OnCreate() {
  // The engine already paces frames at 60 a second without vertical sync, the display settings every manager
  // asks for, so waking changes nothing there.
  if (HasInstance() && _instance.Get() != this) {
    // A second manager removes its whole node and returns early, so it registers no panels and
    // listens to no scene loads.
    GetNode().Destroy();
    return;
  }
  _instance = this;
  if (keepAcrossScenes) SceneManager::Get().KeepAcrossScenes(GetNode());
  if (!panelContainer) panelContainer = &GetNode();
  CacheTemplates();
  FindScenePanels();
  SceneManager::Get().SceneLoaded.Connect(*this, [this](Scene&) { ReachLoadedScene(); });
}

void UIManager::ReachLoadedScene() {
  // Dead entries go first, then the scene's panels are registered, replacing entries of the same
  // class.
  std::erase_if(_registeredPanels, [](const auto& entry) { return !AliveEntry(entry.second); });
  std::erase_if(_panelHistory, [](const Ref<UIPanel>& entry) { return !AliveEntry(entry); });
  FindScenePanels();
}

void UIManager::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}

void UIManager::CacheTemplates() {
  for (const PanelTemplate& panelTemplate : panelTemplates) {
    // The first template listed for a type wins, and one without a build function is ignored.
    if (panelTemplate.build) _templateCache.try_emplace(panelTemplate.type, panelTemplate);
  }
}

void UIManager::FindScenePanels() {
  for (UIPanel* panel : SceneManager::Get().FindAll<UIPanel>(true)) RegisterPanel(panel);
}

void UIManager::RegisterPanel(UIPanel* panel) {
  // The key is the object's dynamic class, so a derived panel is not found under its base type. A
  // later panel of the same class replaces the earlier entry.
  if (panel) _registeredPanels.insert_or_assign(typeid(*panel), Ref<UIPanel>(panel));
}

UIPanel* UIManager::AliveEntry(const Ref<UIPanel>& entry) {
  UIPanel* panel = entry.Get();
  return panel && !panel->IsDestroying() && !panel->GetNode().IsDestroying() ? panel : nullptr;
}

UIPanel* UIManager::Alive(std::type_index type) const {
  auto found = _registeredPanels.find(type);
  return found == _registeredPanels.end() ? nullptr : AliveEntry(found->second);
}

UIPanel* UIManager::GetOrCreatePanel(std::type_index type) {
  if (UIPanel* panel = Alive(type)) return panel;
  auto found = _templateCache.find(type);
  if (found == _templateCache.end()) {
    Log::Error("[UIManager] No template found for panel type {}", TypeName(type));
    return nullptr;
  }
  Node& container = panelContainer ? *panelContainer : GetNode();
  Node& root = found->second.build(container);
  UIPanel* panel = nullptr;
  for (size_t index = 0; index < root.ComponentCount() && !panel; ++index) {
    auto* candidate = dynamic_cast<UIPanel*>(&root.ComponentAt(index));
    // Only components on the root itself are considered, and the class must match exactly; a
    // subclass would be registered under another key.
    if (candidate && std::type_index(typeid(*candidate)) == type) panel = candidate;
  }
  if (!panel) {
    Log::Error("[UIManager] Template does not have a component of type {}", TypeName(type));
    // Without this the failed build would stay in the container, and each further request would
    // add another.
    root.Destroy();
    return nullptr;
  }
  RegisterPanel(panel);
  return panel;
}

void UIManager::HidePanel(UIPanel* panel) {
  // A null, dying or already inactive panel makes this call do nothing.
  if (!panel || !AliveEntry(Ref<UIPanel>(panel)) || !panel->GetNode().ActiveSelf()) return;
  panel->Hide();
  RemoveFromHistory(panel);
}

void UIManager::DestroyPanel(UIPanel* panel) {
  if (!panel) return;
  auto found = _registeredPanels.find(typeid(*panel));
  // A panel of the type that another one has replaced in the registry takes nothing with it: dropping the live one's
  // entry would leave it unreachable and have the next show build a second panel of the type.
  if (found != _registeredPanels.end() && found->second.Get() == panel) _registeredPanels.erase(found);
  RemoveFromHistory(panel);
  panel->GetNode().Destroy();
}

void UIManager::HideAllPanels() {
  // Works on a copied list, so a Hide that changes the registry cannot invalidate the loop.
  std::vector<UIPanel*> active = GetAllActivePanels();
  for (UIPanel* panel : active) panel->Hide();
  _panelHistory.clear();
}

void UIManager::DestroyAllPanels() {
  for (const auto& [type, entry] : _registeredPanels) {
    if (UIPanel* panel = AliveEntry(entry)) panel->GetNode().Destroy();
  }
  _registeredPanels.clear();
  // The templates go too, so a type requested afterwards is found only if a panel of it has been
  // registered since.
  _templateCache.clear();
  _panelHistory.clear();
}

void UIManager::HideTopPanel() {
  if (_panelHistory.empty()) return;
  // Taken off before Hide runs, so code called from there sees the history without it. A dead top
  // entry is dropped and the one below stays untouched.
  Ref<UIPanel> top = std::move(_panelHistory.back());
  _panelHistory.pop_back();
  if (UIPanel* panel = AliveEntry(top)) panel->Hide();
}

std::vector<UIPanel*> UIManager::GetAllActivePanels() const {
  std::vector<UIPanel*> panels;
  for (const auto& [type, entry] : _registeredPanels) {
    if (UIPanel* panel = AliveEntry(entry); panel && panel->GetNode().ActiveSelf()) panels.push_back(panel);
  }
  return panels;
}

std::vector<UIPanel*> UIManager::History() const {
  std::vector<UIPanel*> panels;
  panels.reserve(_panelHistory.size());
  // Entries keep their places even when their panel is gone, so callers must expect null pointers.
  for (const Ref<UIPanel>& entry : _panelHistory) panels.push_back(entry.Get());
  return panels;
}

void UIManager::RemoveFromHistory(const UIPanel* panel) {
  std::erase_if(_panelHistory, [panel](const Ref<UIPanel>& entry) { return entry.Get() == panel; });
}

}  // namespace lorimend
