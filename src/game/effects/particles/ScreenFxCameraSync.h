#pragma once
// Keeps the effects layer cheap: the "Scene FX" canvas is drawn into a texture at a fraction of the pixels the
// game is drawn at (the screen's, times the renderer's render scale) and shown by an image over the game, and the
// layer, the image and the looping "FX BG" effect are switched off while no effect particle lives, so an idle layer
// draws nothing.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace lorimend {

class Node;
class OffscreenLayer;
class ParticleSystem;
class RenderTexture;
class TextureImage;

class ScreenFxCameraSync : public Component {
 public:
  static constexpr float MIN_RENDER_SCALE = 0.25f;
  static constexpr float MAX_RENDER_SCALE = 1.f;
  static constexpr const char* FX_ROOT_NAME = "Scene FX";
  static constexpr const char* FX_BACKGROUND_NAME = "FX BG";

  // Without it the component does nothing.
  Ref<OffscreenLayer> fxCamera;
  std::shared_ptr<RenderTexture> targetTexture;
  Ref<TextureImage> targetImage;
  float renderScale = 0.33f;
  // Else the descendant "Scene FX" of this node's hierarchy root.
  Ref<Node> fxRoot;
  // Else the descendant "FX BG" of the effects root.
  Ref<Node> fxBackground;
  bool disableWhenIdle = true;

  // The texture's size for a screen: its pixels times the clamped scale, at least one each way.
  static Vec2 TextureSizeFor(Vec2 screenSize, float renderScale);
  // A particle alive under the effects root, on an active node, outside the background effect.
  bool HasLiveFxParticles();
  bool IsRendering() const { return _isRendering; }

 protected:
  void OnCreate() override;
  void LateUpdate() override;

 private:
  void ResolveReferences();
  void SyncRenderTexture();
  void SetRenderingActive(bool on);
  void SetFxBackgroundActive(bool on);
  Node& HierarchyRoot() const;

  std::vector<ParticleSystem*> _particleSystems;
  bool _isRendering = true;
  bool _isFxBackgroundActive = false;
};

}  // namespace lorimend
