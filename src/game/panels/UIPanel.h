#pragma once
// The base of every full-screen or modal panel that the panel manager shows by type. It gives each panel the same
// show and hide life cycle with hooks for subclasses, raises a shown panel above its siblings, and, when the panel
// asks for it, plays the cascade on open and close. A panel hidden with destroyOnHide set is destroyed by the
// manager, and the next show of its type builds a fresh one from its template.

#include "engine/scene/Component.h"
#include "game/panels/PanelCascade.h"

#include <any>

namespace lorimend {

class UIPanel : public Component {
 public:
  UIPanel();

  bool destroyOnHide = false;
  bool useCascadeEffect = false;

  bool IsVisible() const { return _isVisible; }
  bool DestroyOnHide() const { return destroyOnHide; }
  bool UseCascadeEffect() const { return useCascadeEffect; }
  const PanelCascade& Cascade() const { return _cascade; }

  virtual void Show();
  virtual void Hide();
  // What the manager's ShowPanel was given, before Show.
  virtual void ReceiveData(const std::any& data) {}
  // Hides the panel and leaves the manager's history as it is.
  void CloseUIPanel() { Hide(); }

 protected:
  // Registers with the panel manager when one exists; never makes one. Subclasses call it first.
  void OnCreate() override;
  // After the panel has become active in Show.
  virtual void OnShow() {}
  // After the panel has become inactive when the hide finishes.
  virtual void OnHide() {}

 private:
  void FinishHide();

  bool _isVisible = false;
  PanelCascade _cascade;
};

}  // namespace lorimend
