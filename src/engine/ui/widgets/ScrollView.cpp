/*
 * Moves a content node inside a viewport by dragging, wheel, code and its own momentum. Input and
 * ScrollTo compute a wished position, ask Offset how far that would leave the viewport uncovered,
 * and apply the result through MoveContentTo, which holds disabled axes still. LateUpdate then
 * springs overstretched content back or lets it glide, measures the drag's velocity, and emits
 * ValueChanged when the position or bounds differ from the last frame. Bounds are compared in the
 * viewport's local space, and the helpers that read them need content to be set.
 */
#include "engine/ui/widgets/ScrollView.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/Layout.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

// Below this speed (units a second) gliding and springing stop.
constexpr float REST_SPEED = 1;
// A spring this close to its bounds is there.
constexpr float SNAP_UNITS = 0.01f;
// How strongly dragging past an end resists, relative to the viewport's size.
constexpr float RUBBER_STIFFNESS = 0.55f;
// How quickly the measured velocity follows the drag, per second.
constexpr float VELOCITY_FOLLOW_RATE = 10;

// Dragging past an end moves the content less the further it goes, never past the viewport's size.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a viewport of 100, a pull of 100 past the end yields about 35.5 and one of 200 about
  // 52.4; the sign follows the pull.
  return (1 - 1 / (std::abs(overStretch) * RUBBER_STIFFNESS / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target that arrives in about smoothTime, without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite for an elasticity of 0, which then reaches the target
  // practically within one frame.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: for x = 1 it gives 0.368.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // True when the step has reached or passed the target from either side; the result is then
  // pinned there and the speed dropped.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

void ScrollView::SetContent(Node& content) {
  if (content.Parent() != &Viewport()) {
    Log::Error("[ScrollView] '{}' is not a child of the viewport '{}'", content.Path(), Viewport().Path());
    return;
  }
  _content = content;
  // Starts from the new content's position, so the difference to the old content's is not measured
  // as drag speed.
  _previousPosition = content.AnchoredPosition();
}

Node& ScrollView::Viewport() const { return _viewport ? *_viewport : GetNode(); }

void ScrollView::SetDecelerationRate(float rate) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(rate >= 0 && rate <= 1)) {
    Log::Error("[ScrollView] A deceleration rate lies within 0 and 1, not {}", rate);
    return;
  }
  _decelerationRate = rate;
}

void ScrollView::SetElasticity(float seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Log::Error("[ScrollView] Elasticity is a number of seconds, not {}", seconds);
    return;
  }
  _elasticity = seconds;
}

ScrollView::Bounds ScrollView::ViewBounds() const {
  Rect rect = Viewport().LocalRect();
  return {rect.Min(), rect.Max()};
}

ScrollView::Bounds ScrollView::BoundsInViewport(const Node& node) const {
  Vec2 corners[4];
  node.WorldCorners(corners);
  Affine toViewport = Viewport().WorldToLocal();
  Bounds bounds{Apply(toViewport, corners[0]), Apply(toViewport, corners[0])};
  // All four corners are folded in, so a rotated node gets the box that encloses it.
  for (const Vec2& corner : corners) {
    Vec2 local = Apply(toViewport, corner);
    bounds.min = glm::min(bounds.min, local);
    bounds.max = glm::max(bounds.max, local);
  }
  return bounds;
}

// In a viewport from 0 to 100, content from 60 to 100 with its pivot at the top is reported as 0
// to 100, so Offset sees nothing to correct.
ScrollView::Bounds ScrollView::ContentBounds() const {
  Bounds view = ViewBounds();
  Bounds bounds = BoundsInViewport(*_content);
  Vec2 pivot = _content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = view.Size()[axis] - bounds.Size()[axis];
    if (excess <= 0) continue;
    // Short content fills the viewport about its pivot: top-pivoted content rests at the top.
    bounds.min[axis] -= excess * pivot[axis];
    bounds.max[axis] += excess * (1 - pivot[axis]);
  }
  return bounds;
}

// Returns the correction still needed after moving the content by delta, or zero where it would
// cover the viewport. With a view of 0 to 100 and content of -50 to 150, a delta of 70 opens a gap
// of 20 and gives -20. One side per axis is enough, because ContentBounds is at least as large as
// the view.
Vec2 ScrollView::Offset(Vec2 delta) const {
  Bounds view = ViewBounds(), content = ContentBounds();
  Vec2 offset{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    if (!AxisEnabled(axis)) continue;
    float min = content.min[axis] + delta[axis], max = content.max[axis] + delta[axis];
    if (min > view.min[axis]) {
      offset[axis] = view.min[axis] - min;
    } else if (max < view.max[axis]) {
      offset[axis] = view.max[axis] - max;
    }
  }
  return offset;
}

void ScrollView::MoveContentTo(Vec2 position) {
  Vec2 current = _content->AnchoredPosition();
  if (!_horizontal) position.x = current.x;
  if (!_vertical) position.y = current.y;
  _content->SetAnchoredPosition(position);
}

Vec2 ScrollView::NormalizedPosition() const {
  if (!_content) return {0, 0};
  Bounds view = ViewBounds(), content = ContentBounds();
  Vec2 normalized{0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = content.Size()[axis] - view.Size()[axis];
    // With practically nothing hidden the division would blow up, so the answer becomes 0 or 1.
    if (hidden <= SNAP_UNITS) {
      normalized[axis] = view.min[axis] > content.min[axis] + SNAP_UNITS ? 1.f : 0.f;
    } else {
      // 0 is the bottom or left end and 1 the top or right: for a view of 0 to 100, content of
      // -150 to 100 gives 1 vertically, the top.
      normalized[axis] = (view.min[axis] - content.min[axis]) / hidden;
    }
  }
  return normalized;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  SetNormalizedOn(0, position.x);
  SetNormalizedOn(1, position.y);
}

void ScrollView::SetNormalizedOn(int axis, float position) {
  if (!_content || !std::isfinite(position)) return;
  Bounds view = ViewBounds(), content = ContentBounds();
  float hidden = content.Size()[axis] - view.Size()[axis];
  // With 150 units hidden, position 0.5 puts the content's lower edge 75 below the view's. Values
  // outside 0 to 1 act as the nearer end.
  float delta = view.min[axis] - std::clamp(position, 0.f, 1.f) * hidden - content.min[axis];
  if (std::abs(delta) < SNAP_UNITS) return;
  Vec2 anchored = _content->AnchoredPosition();
  anchored[axis] += delta;
  _content->SetAnchoredPosition(anchored);
}

void ScrollView::ScrollToBottom() {
  if (!_content) return;
  // Rows added in this frame must be laid out first, or the bottom would be computed from the old
  // height.
  Layout::ForceRebuild(*_content);
  StopMovement();
  SetVerticalNormalized(0);
}

void ScrollView::ScrollTo(const Node& child) {
  if (!_content || !child.IsDescendantOf(*_content)) {
    Log::Error("[ScrollView] '{}' is not inside the content of '{}'", child.Path(), GetNode().Path());
    return;
  }
  Layout::ForceRebuild(*_content);
  StopMovement();
  Bounds view = ViewBounds(), target = BoundsInViewport(child);
  Vec2 delta{0, 0};
  // Top and left win when the child is larger than the viewport.
  if (target.min.y < view.min.y) delta.y = view.min.y - target.min.y;
  // Includes the shift chosen above, so the top edge has the last word. For a view of 0 to 100 and
  // a child of -150 to -10, the first step gives 150 and this one lowers it to 110, leaving the
  // child at -40 to 100.
  if (target.max.y + delta.y > view.max.y) delta.y = view.max.y - target.max.y;
  if (target.max.x > view.max.x) delta.x = view.max.x - target.max.x;
  if (target.min.x + delta.x < view.min.x) delta.x = view.min.x - target.min.x;
  // Takes back whatever part of the shift would pull the content away from an end.
  delta += Offset(delta);
  MoveContentTo(_content->AnchoredPosition() + delta);
}

void ScrollView::OnInitializeDrag(const PointerEvent&) { StopMovement(); }

void ScrollView::OnBeginDrag(const PointerEvent& event) {
  if (!_content) return;
  _dragging = true;
  StopMovement();
  // The drag is measured from these two starting points and not step by step, so the resistance
  // past an end does not build up from event to event.
  _pointerStart = event.LocalPosition(Viewport());
  _contentStart = _content->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!_dragging || !_content) return;
  Vec2 position = _contentStart + event.LocalPosition(Viewport()) - _pointerStart;
  Vec2 offset = Offset(position - _content->AnchoredPosition());
  // The offset first brings the content back to its end, and RubberDelta then lets part of the
  // pull through: 100 past the end of a viewport of 100 shows as about 35.5.
  position += offset;
  Vec2 viewSize = ViewBounds().Size();
  for (int axis = 0; axis < 2; ++axis) {
    if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
  }
  MoveContentTo(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { _dragging = false; }

void ScrollView::OnScroll(const PointerEvent& event) {
  if (!_content) return;
  StopMovement();
  Vec2 position = _content->AnchoredPosition() - event.scroll * _wheelUnits;
  // The wheel stops at the ends, without the stretch a drag allows.
  position += Offset(position - _content->AnchoredPosition());
  MoveContentTo(position);
}

void ScrollView::OnDisable() {
  _dragging = false;
  StopMovement();
}

void ScrollView::LateUpdate() {
  if (!_content) return;
  float deltaTime = FrameTime::UnscaledDelta();
  // Also protects the division by deltaTime below.
  if (deltaTime <= 0) return;
  Vec2 offset = Offset({0, 0});
  Vec2 position = _content->AnchoredPosition();
  if (!_dragging && (offset != Vec2(0, 0) || _velocity != Vec2(0, 0))) {
    for (int axis = 0; axis < 2; ++axis) {
      // Overstretched axes spring back whether or not inertia is on; inertia governs the glide
      // within the bounds.
      if (AxisEnabled(axis) && offset[axis] != 0) {
        float target = position[axis] + offset[axis];
        position[axis] = SmoothDamp(position[axis], target, _velocity[axis], _elasticity, deltaTime);
        if (std::abs(target - position[axis]) < SNAP_UNITS) position[axis] = target;
        if (std::abs(_velocity[axis]) < REST_SPEED) _velocity[axis] = 0;
      } else if (AxisEnabled(axis) && _inertia) {
        // The rate is what remains of the speed after one second, so the glide does not depend on
        // the frame rate: at 0.25, half a second turns 600 into 300.
        _velocity[axis] *= std::pow(_decelerationRate, deltaTime);
        if (std::abs(_velocity[axis]) < REST_SPEED) _velocity[axis] = 0;
        position[axis] += _velocity[axis] * deltaTime;
      } else {
        _velocity[axis] = 0;
      }
    }
    MoveContentTo(position);
  }
  if (_dragging && _inertia) {
    Vec2 measured = (_content->AnchoredPosition() - _previousPosition) / deltaTime;
    // Blends towards the latest measurement to smooth out uneven drag events: a frame of 0.02
    // seconds takes over a fifth of it. The cap keeps a frame longer than 0.1 seconds from
    // overshooting.
    _velocity = glm::mix(_velocity, measured, std::min(1.f, deltaTime * VELOCITY_FOLLOW_RATE));
  }
  Bounds bounds = ContentBounds();
  // The bounds are compared as well, so content that grows or a viewport that is resized is
  // reported even when the position stays the same.
  if (_content->AnchoredPosition() != _previousPosition || bounds.min != _previousBounds.min ||
      bounds.max != _previousBounds.max) {
    ValueChanged.Emit(NormalizedPosition());
  }
  _previousPosition = _content->AnchoredPosition();
  _previousBounds = bounds;
}

}  // namespace lorimend
