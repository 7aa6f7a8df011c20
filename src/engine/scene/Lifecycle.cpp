/*
 * Runs component callbacks behind a guard that logs what they throw, with the component's own
 * flags deciding whether the one-time and paired ones are due. Enable needs Create to have run,
 * Start needs a live component, and Disable undoes Enable. Flags are set before the callback, so
 * one that throws still counts as run and is not tried again.
 */
#include "engine/scene/Lifecycle.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace lorimend {
namespace {

template <typename Callback>
void Guarded(Component& component, const char* what, Callback&& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Error("[{}] {} threw: {}", TypeName(component), what, error.what());
  } catch (...) {
    Log::Error("[{}] {} threw an unknown exception", TypeName(component), what);
  }
}

}  // namespace

std::string TypeName(const Object& object) {
  const char* mangled = typeid(object).name();
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

void ComponentLifecycle::Create(Component& component) {
  if (component._created || component._destroying) return;
  component._created = true;
  Guarded(component, "OnCreate", [&] { component.OnCreate(); });
}

void ComponentLifecycle::Enable(Component& component) {
  if (component._live || !component._created || !component._enabled || component._destroying ||
      !component.GetNode().ActiveInHierarchy()) {
    return;
  }
  // Set before OnEnable, so a component that disables itself there is seen as live and gets its
  // OnDisable.
  component._live = true;
  SceneManager::Get().Enlist(component);
  Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void ComponentLifecycle::Disable(Component& component) {
  if (!component._live) return;
  component._live = false;
  SceneManager::Get().Delist(component);
  Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void ComponentLifecycle::Destroy(Component& component) {
  // Marked first so that nothing OnDisable does can enable the component again. One that was never
  // created gets no OnDestroy.
  component._destroying = true;
  Disable(component);
  if (component._created) Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
  component.EndOwned();
}

void ComponentLifecycle::Start(Component& component) {
  // A component disabled before its first start keeps its OnStart for when it is live again.
  if (component._started || !component._live) return;
  component._started = true;
  Guarded(component, "OnStart", [&] { component.OnStart(); });
}

void ComponentLifecycle::Update(Component& component) {
  // The base Update sets NO_UPDATE, after which WantsUpdate answers false; an override that calls
  // the base switches itself off the same way.
  Guarded(component, "Update", [&] { component.Update(); });
}

void ComponentLifecycle::LateUpdate(Component& component) {
  Guarded(component, "LateUpdate", [&] { component.LateUpdate(); });
}

void ComponentLifecycle::Pause(Component& component, bool paused) {
  Guarded(component, "OnPause", [&] { component.OnPause(paused); });
}

void ComponentLifecycle::Focus(Component& component, bool focused) {
  Guarded(component, "OnFocus", [&] { component.OnFocus(focused); });
}

void ComponentLifecycle::Quit(Component& component) {
  Guarded(component, "OnQuit", [&] { component.OnQuit(); });
}

void ComponentLifecycle::LowMemory(Component& component) {
  Guarded(component, "OnLowMemory", [&] { component.OnLowMemory(); });
}

void ComponentLifecycle::RectChanged(Component& component) {
  // Reaches disabled components too once they are created, unlike the two child notices below,
  // which need a live one.
  if (!component._created || component._destroying) return;
  Guarded(component, "OnRectChanged", [&] { component.OnRectChanged(); });
}

void ComponentLifecycle::ChildrenChanged(Component& component) {
  if (!component._live) return;
  Guarded(component, "OnChildrenChanged", [&] { component.OnChildrenChanged(); });
}

void ComponentLifecycle::ChildResized(Component& component, Node& child) {
  if (!component._live) return;
  Guarded(component, "OnChildResized", [&] { component.OnChildResized(child); });
}

}  // namespace lorimend
