#pragma once
// Moves a content node behind a viewport (the viewport's clipping scope hides what lies outside): dragged by the
// pointer, gliding on with inertia that decays by a deceleration rate, pulled back elastically when it is dragged
// past its ends, stepped by the mouse wheel. The normalized position is 0 at the bottom or left end and 1 at the
// top or right end; content smaller than the viewport counts as filling it, about its pivot.

#include "engine/core/Geometry.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/ui/input/PointerEvents.h"

namespace lorimend {

class ScrollView : public Component,
                   public IInitializeDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  // Of the velocity, what remains after a second.
  static constexpr float DEFAULT_DECELERATION_RATE = 0.135f;
  // Seconds the content takes to spring back inside its bounds.
  static constexpr float DEFAULT_ELASTICITY = 0.1f;
  static constexpr float DEFAULT_WHEEL_UNITS = 60;

  // The normalized position, once in each frame in which the content moved or changed size.
  Signal<Vec2> ValueChanged;

  // The viewport is this node unless set; the content must be a child of the viewport.
  void SetViewport(Node& viewport) { _viewport = viewport; }
  void SetContent(Node& content);
  Node& Viewport() const;
  Node* Content() const { return _content.Get(); }

  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool horizontal) { _horizontal = horizontal; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool vertical) { _vertical = vertical; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool inertia) { _inertia = inertia; }
  float DecelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float rate);
  float Elasticity() const { return _elasticity; }
  void SetElasticity(float seconds);
  // Content units for one wheel step.
  void SetWheelUnits(float units) { _wheelUnits = units; }

  Vec2 Velocity() const { return _velocity; }
  void StopMovement() { _velocity = {0, 0}; }
  bool IsDragging() const { return _dragging; }

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  void SetHorizontalNormalized(float position) { SetNormalizedOn(0, position); }
  void SetVerticalNormalized(float position) { SetNormalizedOn(1, position); }
  // Lays the content out first, so that what was just added is reached.
  void ScrollToBottom();
  // The least movement that shows the whole child (its top, when it is taller than the viewport).
  void ScrollTo(const Node& child);

  void OnInitializeDrag(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Bounds BoundsInViewport(const Node& node) const;
  // How far the content must move, after moving by delta, to lie within its bounds.
  Vec2 Offset(Vec2 delta) const;
  bool AxisEnabled(int axis) const { return axis == 0 ? _horizontal : _vertical; }
  void MoveContentTo(Vec2 position);
  void SetNormalizedOn(int axis, float position);

  Ref<Node> _viewport;
  Ref<Node> _content;
  bool _horizontal = false;
  bool _vertical = true;
  bool _inertia = true;
  float _decelerationRate = DEFAULT_DECELERATION_RATE;
  float _elasticity = DEFAULT_ELASTICITY;
  float _wheelUnits = DEFAULT_WHEEL_UNITS;

  bool _dragging = false;
  Vec2 _velocity{0, 0};
  Vec2 _pointerStart{0, 0};
  Vec2 _contentStart{0, 0};
  Vec2 _previousPosition{0, 0};
  Bounds _previousBounds{};
};

}  // namespace lorimend
