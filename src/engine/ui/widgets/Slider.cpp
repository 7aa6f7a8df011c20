/*
 * Keeps a value inside a range and mirrors it in the anchors of the fill and handle nodes. Pointer
 * input becomes a fraction of the track in SetFromPointer, then passes through SetNormalizedValue
 * to SetValue, which constrains it, stores it, redraws and notifies last, so listeners already see
 * the new value.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

void Slider::SetValue(float value, bool notify) {
  if (!std::isfinite(value)) {
    Log::Error("[Slider] '{}' cannot take the value {}", GetNode().Name(), value);
    return;
  }
  value = Constrained(value);
  if (value == _value) return;
  _value = value;
  ShowValue();
  if (notify) ValueChanged.Emit(_value);
}

void Slider::SetRange(float min, float max) {
  // Written as a negated comparison so that a NaN end fails it too.
  if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max)) {
    Log::Error("[Slider] '{}' cannot range from {} to {}", GetNode().Name(), min, max);
    return;
  }
  _min = min;
  _max = max;
  SetValue(_value, true);
  // SetValue returns early when the value survives the new range, yet its place on the track
  // moves: 0.5 sits halfway in 0 to 1 but a quarter along 0 to 2.
  ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  SetValue(_value, true);
}

void Slider::SetDirection(SliderDirection direction) {
  _direction = direction;
  ShowValue();
}

// An empty range gives 0 instead of dividing by zero.
float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0; }

void Slider::SetNormalizedValue(float normalized, bool notify) {
  SetValue(_min + std::clamp(normalized, 0.f, 1.f) * (_max - _min), notify);
}

void Slider::SetFill(Node& fill) {
  _fill = fill;
  ShowValue();
}

void Slider::SetHandle(Node& handle) {
  _handle = handle;
  ShowValue();
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  ShowValue();
}

void Slider::SetFromPointer(const PointerEvent& event) {
  if (!IsInteractable()) return;
  Rect track = GetNode().LocalRect();
  Vec2 local = event.LocalPosition(GetNode());
  bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
  float length = horizontal ? track.width : track.height;
  if (length <= 0) return;
  // A drag beyond the track gives a fraction below 0 or above 1, which SetNormalizedValue clamps.
  float along = horizontal ? (local.x - track.x) / length : (local.y - track.y) / length;
  bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
  SetNormalizedValue(reversed ? 1 - along : along);
}

float Slider::Constrained(float value) const {
  value = std::clamp(value, _min, _max);
  if (!_wholeNumbers) return value;
  // Rounding can step past a range whose ends are not whole; a range without a whole number keeps the value.
  float lowest = std::ceil(_min), highest = std::floor(_max);
  // In 0.5 to 3.5, the value 3.5 rounds to 4 and is brought back to 3. In 0.2 to 0.8 the lowest is
  // 1 and the highest 0, so the value stays unrounded.
  return lowest <= highest ? std::clamp(std::round(value), lowest, highest) : value;
}

void Slider::ShowValue() {
  float at = NormalizedValue();
  bool horizontal = _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
  bool reversed = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
  int axis = horizontal ? 0 : 1;
  Vec2 start{0, 0}, end{1, 1};
  // At 0.25 a reversed fill spans 0.75 to 1 and its handle sits at 0.75.
  if (reversed) {
    start[axis] = 1 - at;
  } else {
    end[axis] = at;
  }
  if (_fill) _fill->SetAnchors(start, end);
  if (_handle) {
    Vec2 handleMin{0, 0}, handleMax{1, 1};
    handleMin[axis] = handleMax[axis] = reversed ? 1 - at : at;
    _handle->SetAnchors(handleMin, handleMax);
  }
}

}  // namespace lorimend
