#pragma once
// Draws its node's canvas into a render texture rather than onto the screen, so that a layer (a crowd of particles,
// say) can be drawn at a fraction of the screen's pixels and shown by an image on another canvas. While the layer
// is disabled its canvas is not drawn at all. World space stays window pixels; only the texture is smaller.

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace lorimend {

class Canvas;
class RenderTexture;

class OffscreenLayer : public Component {
 public:
  const std::shared_ptr<RenderTexture>& Target() const { return _target; }
  void SetTarget(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

  // Between the canvas's rectangle as 0..1 on each axis (origin bottom left) and world space.
  Vec2 ViewportToWorld(Vec2 viewport) const;
  Vec2 WorldToViewport(Vec2 world) const;

  // The enabled layers with a target, in the order they were enabled: the renderer draws them before each frame.
  static const std::vector<OffscreenLayer*>& Live();
  // Whether a canvas is left out of the screen's drawing: it has a layer, which is off or draws it offscreen.
  static bool DrawsOffscreen(const Canvas& canvas);
  // On a device whose triangles sample the nearest texel and which cannot blend a picture whose colours carry their
  // opacity, a small layer shown large turns blocky and its soft edges darken what lies below. There, a live
  // layer's canvas is drawn straight onto the screen at its own sort order instead; the renderer decides.
  static bool DrawnInline() { return _drawnInline; }
  static void SetDrawnInline(bool drawnInline) { _drawnInline = drawnInline; }
  Canvas* GetCanvas() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<RenderTexture> _target;
  static inline bool _drawnInline = false;
};

}  // namespace lorimend
