/*
 * Lifts the panel's canvas above others and takes a pause on enable, gives it back on disable, and
 * turns button clicks into a static signal.
 */
#include "game/panels/NoInternet.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/panels/UIManager.h"

namespace lorimend {

Signal<>& NoInternet::RetryRequested() {
  // Built on first use, so listeners can connect before any panel exists.
  static Signal<> signal;
  return signal;
}

void NoInternet::OnCreate() {
  UIPanel::OnCreate();
  if (retryButton) retryButton->Clicked.Connect(*this, [] { RetryRequested().Emit(); });
}

void NoInternet::OnEnable() {
  auto& canvas = GetNode().GetOrAdd<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortOrder(SORT_ORDER);
  _pause.Take();
}

void NoInternet::OnDisable() { _pause.Release(); }

void NoInternet::CloseScreen() { UIManager::Instance().HidePanel<NoInternet>(); }

}  // namespace lorimend
