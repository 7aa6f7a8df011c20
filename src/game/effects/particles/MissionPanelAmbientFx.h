#pragma once
// Soft motes behind a mission panel while it is open: one effect at a time, owned by the panel it was shown for.
// The panels reach the instance in the scene through the static operations, which do nothing without one.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/effects/particles/EffectPool.h"

namespace lorimend {

class Node;
class OffscreenLayer;

class MissionPanelAmbientFx : public Component {
 public:
  static constexpr Vec2 SCREEN_CENTRE{0.5f, 0.5f};

  Ref<Node> effectTemplate;
  // The layer the effect is drawn by; it is placed in its space.
  Ref<OffscreenLayer> screenFxCamera;
  // Where the effect is made; the template's parent when empty.
  Ref<Node> spawnParent;
  Vec2 viewportOffset{0, -0.12f};
  float spawnedScaleMultiplier = 0.65f;

  // Shows the effect at the anchor (the panel itself without one), taking it from any earlier panel.
  static void ShowFor(Node& panel, Node* anchor);
  // Removes the effect when it was shown for this panel, or for none.
  static void HideFor(Node& panel);

  // For developer tooling.
  void DebugShow();
  void DebugHide();
  // The effect shown now, if any.
  Node* Spawned() const { return _spawned.Get(); }
  Node* OwnerPanel() const { return _ownerPanel.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static MissionPanelAmbientFx* ResolveInstance();
  void ShowInternal(Node* ownerPanel, Node* anchor);
  void HideInternal(const Node* panel, bool force);
  static Vec2 ResolveUiViewportCenter(const Node* target);

  static inline Ref<MissionPanelAmbientFx> _instance;
  Ref<Node> _spawned;
  Ref<Node> _ownerPanel;
  EffectPool _pool;
};

}  // namespace lorimend
