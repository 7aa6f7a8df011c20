#pragma once
// How one child takes part in its parent's flexible box layout: how it grows and shrinks along the main axis, its
// starting size, fixed and bounding sizes, its own cross-axis alignment and its margins. A child without one grows
// by its layout elements' flexible size and shrinks like everything else.

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

#include <optional>

namespace lorimend {

enum class FlexAlign { Start, Centre, End, Stretch };

class FlexItem : public Component {
 public:
  float Grow() const { return _grow; }
  void SetGrow(float grow) { Change(_grow, grow); }
  float Shrink() const { return _shrink; }
  void SetShrink(float shrink) { Change(_shrink, shrink); }
  // The main-axis size before growing and shrinking; the preferred size when absent.
  const std::optional<float>& Basis() const { return _basis; }
  void SetBasis(std::optional<float> basis) { Change(_basis, basis); }
  // A fixed size wins over every measured one.
  const std::optional<float>& Width() const { return _width; }
  void SetWidth(std::optional<float> width) { Change(_width, width); }
  const std::optional<float>& Height() const { return _height; }
  void SetHeight(std::optional<float> height) { Change(_height, height); }
  // Shares (0..1) of the parent's inner size, for a basis, width or height that follows the parent. A share of a
  // size that is not known yet (a parent still being measured) counts as nothing. A fixed size in units wins.
  const std::optional<float>& BasisShare() const { return _basisShare; }
  void SetBasisShare(std::optional<float> share) { Change(_basisShare, share); }
  const std::optional<float>& WidthShare() const { return _widthShare; }
  void SetWidthShare(std::optional<float> share) { Change(_widthShare, share); }
  const std::optional<float>& HeightShare() const { return _heightShare; }
  void SetHeightShare(std::optional<float> share) { Change(_heightShare, share); }
  const std::optional<Vec2>& MinSize() const { return _minSize; }
  void SetMinSize(std::optional<Vec2> size) { Change(_minSize, size); }
  const std::optional<Vec2>& MaxSize() const { return _maxSize; }
  void SetMaxSize(std::optional<Vec2> size) { Change(_maxSize, size); }
  const std::optional<FlexAlign>& AlignSelf() const { return _alignSelf; }
  void SetAlignSelf(std::optional<FlexAlign> align) { Change(_alignSelf, align); }
  const Insets& Margin() const { return _margin; }
  void SetMargin(Insets margin) { Change(_margin, margin); }
  // Takes the node out of its parent's layout, which then leaves its rectangle alone.
  bool IgnoreLayout() const;
  void SetIgnoreLayout(bool ignore);

 protected:
  void OnEnable() override { ParentChanged(); }
  void OnDisable() override { ParentChanged(); }

 private:
  template <typename T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ParentChanged();
  }
  void ParentChanged();

  float _grow = 0;
  float _shrink = 1;
  std::optional<float> _basis;
  std::optional<float> _width;
  std::optional<float> _height;
  std::optional<float> _basisShare;
  std::optional<float> _widthShare;
  std::optional<float> _heightShare;
  std::optional<Vec2> _minSize;
  std::optional<Vec2> _maxSize;
  std::optional<FlexAlign> _alignSelf;
  Insets _margin;
};

}  // namespace lorimend
