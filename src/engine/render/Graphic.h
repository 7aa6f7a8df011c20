#pragma once
// A component that draws: images, labels, video pictures, particles. The renderer visits every canvas's subtree in
// tree order and asks each active graphic to add itself to the frame. A graphic that changes how it looks calls
// SetDirty so that the frame is drawn again.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

#include <optional>

namespace lorimend {

class DrawList;

class Graphic : public Component {
 public:
  const Color& GetColor() const { return _color; }
  void SetColor(const Color& color);
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

  // Whether pointer input can land on it (the ui's raycaster asks).
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool target) { _raycastTarget = target; }

  virtual void Draw(DrawList& list) = 0;

 protected:
  // Marks the frame, unless the graphic is not drawn at all: a wave running over a hidden line changes nothing on
  // screen. Being enabled or disabled marks it either way.
  void SetDirty();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color _color = Color::White();
  bool _raycastTarget = true;
};

// A component that wraps the drawing of its node's subtree: clipping, group opacity.
class DrawScope : public Component {
 public:
  virtual void BeginDraw(DrawList& list) = 0;
  virtual void EndDraw(DrawList& list) = 0;
  // A scope that clips answers the world rectangle it clips its subtree to, so that pointer input cannot land on
  // what is clipped away.
  virtual std::optional<Rect> HitClip() const { return std::nullopt; }
};

}  // namespace lorimend
