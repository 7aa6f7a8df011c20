#pragma once
// Picks a number between a minimum and a maximum by pressing or dragging along its node's rectangle, the track.
// The fill node stretches from the track's start to the value and the handle node sits at the value.

#include "engine/core/Signal.h"
#include "engine/ui/widgets/Selectable.h"

namespace lorimend {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
 public:
  Signal<float> ValueChanged;

  float Value() const { return _value; }
  // Clamped to the range, and rounded when the slider takes whole numbers only.
  void SetValue(float value, bool notify = true);
  float Min() const { return _min; }
  float Max() const { return _max; }
  // A range whose maximum lies below its minimum is refused with an error.
  void SetRange(float min, float max);
  bool WholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);
  SliderDirection Direction() const { return _direction; }
  void SetDirection(SliderDirection direction);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized, bool notify = true);

  void SetFill(Node& fill);
  void SetHandle(Node& handle);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  void OnEnable() override;

 private:
  void SetFromPointer(const PointerEvent& event);
  float Constrained(float value) const;
  void ShowValue();

  float _min = 0;
  float _max = 1;
  float _value = 0;
  bool _wholeNumbers = false;
  SliderDirection _direction = SliderDirection::LeftToRight;
  Ref<Node> _fill;
  Ref<Node> _handle;
};

}  // namespace lorimend
