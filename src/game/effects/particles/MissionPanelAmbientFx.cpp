/*
 * Keeps at most one ambient effect on show and remembers the panel that owns it. Showing first
 * removes the earlier effect, then turns the anchor's place on its canvas into a viewport point
 * and puts a pooled copy at the matching world point of the offscreen layer. Hiding clears the
 * copy, returns it to the pool and forgets the owner.
 */
#include "game/effects/particles/MissionPanelAmbientFx.h"

#include "engine/render/Canvas.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {

void MissionPanelAmbientFx::ShowFor(Node& panel, Node* anchor) {
  if (MissionPanelAmbientFx* instance = ResolveInstance()) instance->ShowInternal(&panel, anchor ? anchor : &panel);
}

void MissionPanelAmbientFx::HideFor(Node& panel) {
  if (MissionPanelAmbientFx* instance = ResolveInstance()) instance->HideInternal(&panel, false);
}

void MissionPanelAmbientFx::DebugShow() { ShowInternal(nullptr, nullptr); }

void MissionPanelAmbientFx::DebugHide() { HideInternal(nullptr, true); }

void MissionPanelAmbientFx::OnEnable() { _instance = *this; }

void MissionPanelAmbientFx::OnDisable() {
  HideInternal(nullptr, true);
  // Another instance may have registered since, and its registration must stay.
  if (_instance.Get() == this) _instance.Reset();
}

MissionPanelAmbientFx* MissionPanelAmbientFx::ResolveInstance() {
  if (!_instance || _instance->IsDestroying()) _instance = SceneManager::Get().FindFirst<MissionPanelAmbientFx>(true);
  return _instance.Get();
}

void MissionPanelAmbientFx::HideInternal(const Node* panel, bool force) {
  // A panel that closes after another took the effect leaves that one's effect alone.
  if (!force && _ownerPanel && _ownerPanel.Get() != panel) return;
  if (Node* spawned = _spawned.Get()) {
    EffectPool::StopAndClear(*spawned);
    _pool.Return(*spawned);
  }
  _spawned.Reset();
  _ownerPanel.Reset();
}

void MissionPanelAmbientFx::ShowInternal(Node* ownerPanel, Node* anchor) {
  Node* effect = effectTemplate.Get();
  OffscreenLayer* layer = screenFxCamera.Get();
  if (!effect || !layer) return;
  // Returning the old copy before the take below lets the pool use it again when template and
  // parent are unchanged.
  HideInternal(nullptr, true);
  Node* parent = spawnParent ? spawnParent.Get() : effect->Parent();
  if (!parent) return;
  // A centred anchor with the default offset gives (0.5, 0.38); one at height 0.05 would give
  // -0.07 and is held at 0.
  Vec2 point = glm::clamp(ResolveUiViewportCenter(anchor) + viewportOffset, Vec2(0, 0), Vec2(1, 1));
  Node& spawned = _pool.Take(*effect, *parent);
  EffectPool::PlaceAt(spawned, *effect, layer->ViewportToWorld(point), spawnedScaleMultiplier);
  _spawned = spawned;
  _ownerPanel = ownerPanel;
  EffectPool::Restart(spawned);
}

Vec2 MissionPanelAmbientFx::ResolveUiViewportCenter(const Node* target) {
  if (!target) return SCREEN_CENTRE;
  Rect local = target->LocalRect();
  // Uses the middle of the rectangle, because the node's origin is its pivot and that need not be
  // the centre.
  Vec2 centre = Apply(target->LocalToWorld(), local.Min() + local.Size() * 0.5f);
  Rect reference{0, 0, SceneManager::Get().ScreenSize().x, SceneManager::Get().ScreenSize().y};
  if (const Canvas* canvas = target->GetInParent<Canvas>()) {
    const Canvas* root = canvas;
    // Climbs all the way up and keeps the last canvas found, so an anchor on a nested canvas is
    // measured against the outermost one.
    for (const Node* node = canvas->GetNode().Parent(); node; node = node->Parent()) {
      if (const Canvas* above = node->Get<Canvas>()) root = above;
    }
    reference = root->GetNode().WorldRect();
  }
  // On a 1000 by 2000 canvas starting at the origin, a centre of (250, 1500) gives (0.25, 0.75).
  // The lower limit of 1 avoids dividing by zero on an empty canvas.
  Vec2 viewport = (centre - reference.Min()) / glm::max(reference.Size(), Vec2(1, 1));
  return glm::clamp(viewport, Vec2(0, 0), Vec2(1, 1));
}

}  // namespace lorimend
