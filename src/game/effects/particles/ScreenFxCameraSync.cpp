/*
 * Keeps an offscreen effects layer, its render texture and the image that shows it matched to the
 * screen, and can switch them off while no effect plays. LateUpdate drives this each frame: it
 * looks for live particles, sizes the texture, hands it to the layer and the image, and then turns
 * drawing on. The background effect follows the same on and off state.
 */
#include "game/effects/particles/ScreenFxCameraSync.h"

#include "engine/core/Format.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {

Vec2 ScreenFxCameraSync::TextureSizeFor(Vec2 screenSize, float renderScale) {
  float scale = std::clamp(renderScale, MIN_RENDER_SCALE, MAX_RENDER_SCALE);
  // The floor of one pixel keeps a very small or zero screen side from giving an empty texture.
  auto side = [scale](float pixels) { return std::max(1.f, static_cast<float>(RoundHalfEven(scale * pixels))); };
  return {side(screenSize.x), side(screenSize.y)};
}

void ScreenFxCameraSync::OnCreate() {
  ResolveReferences();
  SetFxBackgroundActive(false);
}

void ScreenFxCameraSync::LateUpdate() {
  if (!fxCamera) return;
  // Empty references are looked up again each frame, so nodes that appear later are still found;
  // those already set are kept.
  ResolveReferences();
  if (disableWhenIdle && !HasLiveFxParticles()) {
    SetRenderingActive(false);
    return;
  }
  // The size is settled before the device texture is made and before drawing is turned on, so the
  // layer does not draw a frame at the old size.
  SyncRenderTexture();
  if (targetTexture) {
    if (fxCamera->Target() != targetTexture) fxCamera->SetTarget(targetTexture);
    // A resize makes a new device texture, and the image follows it at once. A device that draws the layer inline
    // needs none.
    if (!OffscreenLayer::DrawnInline()) targetTexture->Create();
    if (targetImage && targetImage->GetTexture() != targetTexture->GetTexture()) {
      targetImage->SetTexture(targetTexture->GetTexture());
    }
  }
  SetRenderingActive(true);
}

// Climbs to the ancestor just below the scene's root, so lookups by name cover this hierarchy and
// not its neighbours.
Node& ScreenFxCameraSync::HierarchyRoot() const {
  Node* node = &GetNode();
  const Node* sceneRoot = &GetScene().Root();
  while (node->Parent() && node->Parent() != sceneRoot) node = node->Parent();
  return *node;
}

void ScreenFxCameraSync::ResolveReferences() {
  if (!fxRoot) fxRoot = HierarchyRoot().FindDescendant(FX_ROOT_NAME, true);
  if (!fxBackground) {
    Node& under = fxRoot ? *fxRoot : HierarchyRoot();
    fxBackground = under.FindDescendant(FX_BACKGROUND_NAME, true);
  }
}

bool ScreenFxCameraSync::HasLiveFxParticles() {
  Node& root = fxRoot ? *fxRoot : HierarchyRoot();
  _particleSystems.clear();
  root.Visit(true, [this](const Node& node) {
    for (size_t index = 0; index < node.ComponentCount(); ++index) {
      if (auto* system = dynamic_cast<ParticleSystem*>(&node.ComponentAt(index))) _particleSystems.push_back(system);
    }
    return true;
  });
  const Node* background = fxBackground.Get();
  return std::ranges::any_of(_particleSystems, [background](const ParticleSystem* system) {
    const Node& node = system->GetNode();
    if (system->IsDestroying() || !node.ActiveInHierarchy()) return false;
    // The background is switched on together with the rendering, so counting its particles would
    // keep the layer awake for good.
    if (background && (&node == background || node.IsDescendantOf(*background))) return false;
    return system->IsPlaying();
  });
}

void ScreenFxCameraSync::SyncRenderTexture() {
  if (!targetTexture) return;
  Vec2 screen = SceneManager::Get().ScreenSize();
  // A display tier that draws the game at fewer pixels draws the layer at as many fewer.
  if (const Renderer* renderer = Renderer::Current()) screen *= renderer->RenderScale();
  // Both scales apply: a side of 1000 pixels at a renderer scale of 0.8 and a layer scale of 0.5,
  // if the limits allow it, becomes 400.
  Vec2 size = TextureSizeFor(screen, renderScale);
  targetTexture->SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void ScreenFxCameraSync::SetRenderingActive(bool on) {
  // Comes before the early return, so a background found late or switched by other code is
  // corrected even when the rendering state stays the same.
  SetFxBackgroundActive(on);
  if (on == _isRendering) return;
  _isRendering = on;
  if (fxCamera) fxCamera->SetEnabled(on);
  // Clears the last frame, which would otherwise stay in the texture while drawing is off.
  if (!on && targetTexture) targetTexture->Clear();
  if (targetImage) targetImage->SetEnabled(on);
}

void ScreenFxCameraSync::SetFxBackgroundActive(bool on) {
  ResolveReferences();
  Node* background = fxBackground.Get();
  if (!background) return;
  // This is called on each frame that draws, so a background already in the wanted state must be
  // left alone or its particles would restart constantly.
  if (on == _isFxBackgroundActive && on == background->ActiveSelf()) return;
  _isFxBackgroundActive = on;
  auto systems = background->FindAllInChildren<ParticleSystem>(true);
  if (!on) {
    for (ParticleSystem* system : systems) system->Stop(ParticleStop::EmittingAndClear);
    background->SetActive(false);
    return;
  }
  background->SetActive(true);
  for (ParticleSystem* system : systems) {
    system->Stop(ParticleStop::EmittingAndClear);
    system->Play();
  }
}

}  // namespace lorimend
