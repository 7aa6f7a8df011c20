/*
 * Shows a panel at once but may hide it in two steps: Hide either finishes directly or lets the
 * closing cascade play first and call FinishHide at its end.
 */
#include "game/panels/UIPanel.h"

#include "engine/scene/Node.h"
#include "game/panels/UIManager.h"

namespace lorimend {

UIPanel::UIPanel() : _cascade(*this) {}

void UIPanel::OnCreate() {
  if (UIManager::HasInstance()) UIManager::Instance().RegisterPanel(this);
}

void UIPanel::Show() {
  _cascade.SetHiding(false);
  _cascade.Kill();
  _cascade.Restore();
  Node& node = GetNode();
  node.SetActive(true);
  node.SetAsLastSibling();
  _isVisible = true;
  OnShow();
  if (useCascadeEffect) _cascade.PlayOpen();
}

void UIPanel::Hide() {
  if (_cascade.Hiding()) return;
  const Node& node = GetNode();
  if (useCascadeEffect && node.ActiveSelf() && node.ActiveInHierarchy()) {
    _cascade.PlayClose([this] { FinishHide(); });
  } else {
    FinishHide();
  }
}

void UIPanel::FinishHide() {
  _cascade.SetHiding(false);
  _cascade.Kill();
  _cascade.Restore();
  GetNode().SetActive(false);
  _isVisible = false;
  OnHide();
  // Comes last because the manager may destroy this panel here, so nothing after it may touch a
  // member.
  if (destroyOnHide && UIManager::HasInstance()) UIManager::Instance().DestroyPanel(this);
}

}  // namespace lorimend
