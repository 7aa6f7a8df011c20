#pragma once
// A flexible box: lays its active children out in a row or a column, optionally wrapping onto further lines, grows
// and shrinks them into the free space, spaces them along the main axis and aligns them across it, inside padding
// and with a gap between children and between lines. It reports its content's size, so containers nest and a
// ContentSizeFitter can size a node to what it holds. A child reports its sizes through its ILayoutElement
// components; one that reports none asks for the size it has, so give such a child a basis if it grows or shrinks.
// A row may read from the right: each of its lines then starts at the right edge with the first child of that line
// and its packing mirrors, while the children keep their order, so wrapped lines still follow one another top down.

#include "engine/core/Geometry.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/Layout.h"

#include <optional>
#include <utility>

namespace lorimend {

enum class FlexDirection { Row, Column };
enum class FlexJustify { Start, Centre, End, SpaceBetween, SpaceAround };

class FlexLayout : public LayoutController, public ILayoutElement {
 public:
  FlexLayout() = default;
  explicit FlexLayout(FlexDirection direction) : _direction(direction) {}

  FlexDirection Direction() const { return _direction; }
  void SetDirection(FlexDirection direction) { Change(_direction, direction); }
  bool Wrap() const { return _wrap; }
  void SetWrap(bool wrap) { Change(_wrap, wrap); }
  bool RightToLeft() const { return _rightToLeft; }
  void SetRightToLeft(bool rightToLeft) { Change(_rightToLeft, rightToLeft); }
  FlexJustify Justify() const { return _justify; }
  void SetJustify(FlexJustify justify) { Change(_justify, justify); }
  FlexAlign AlignItems() const { return _alignItems; }
  void SetAlignItems(FlexAlign align) { Change(_alignItems, align); }
  const Insets& Padding() const { return _padding; }
  void SetPadding(Insets padding) { Change(_padding, padding); }
  float Gap() const { return _gap; }
  void SetGap(float gap) { Change(_gap, gap); }

  LayoutSizes LayoutWidth() override;
  LayoutSizes LayoutHeight(float width) override;
  void ArrangeChildren() override;
  bool Arranges(const Node& child) const override;
  void ForgetMeasures() override;

 protected:
  void OnChildrenChanged() override;
  void OnChildResized(Node& child) override;

 private:
  template <typename T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Layout::MarkDirty(GetNode());
  }

  FlexDirection _direction = FlexDirection::Column;
  bool _wrap = false;
  bool _rightToLeft = false;
  FlexJustify _justify = FlexJustify::Start;
  FlexAlign _alignItems = FlexAlign::Stretch;
  Insets _padding;
  float _gap = 0;

  bool _arranging = false;
  std::optional<LayoutSizes> _measuredWidth;
  std::optional<std::pair<float, LayoutSizes>> _measuredHeight;
};

}  // namespace lorimend
