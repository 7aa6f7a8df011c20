/*
 * Arranges a node's children in lines as a flexible box, and measures the size that would take.
 * Both jobs share FlexPlanner::Make, which plans each child, breaks the children into lines and
 * resolves their main and cross sizes without moving a node. LayoutWidth and LayoutHeight turn a
 * plan into sizes and cache them until ForgetMeasures; ArrangeChildren plans for the node's real
 * size and writes the positions. While it writes, _arranging stops change reports from the
 * children from marking the layout dirty again.
 */
#include "engine/ui/layout/FlexLayout.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace lorimend {
namespace {

constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

struct Bounds {
  float min = 0;
  float max = UNBOUNDED;
  // The minimum is applied last, so it wins over a smaller maximum.
  float Clamp(float size) const { return std::max(min, std::min(size, max)); }
};

// One child's working sizes. base is the size before flexing, hypothetical is base held within its
// bounds, and main is the final result. Main and cross mean width and height in a row, height and
// width in a column. Margins lie outside all of these sizes.
struct Planned {
  Node* node;
  FlexAlign align;
  float mainMarginStart, mainMarginEnd, crossMarginStart, crossMarginEnd;
  float base, hypothetical, main = 0;
  Bounds mainBounds, crossBounds;
  std::optional<float> fixedCross;
  float grow, shrink;
  float cross = 0;
  bool frozen = false;

  float MainMargins() const { return mainMarginStart + mainMarginEnd; }
  float CrossMargins() const { return crossMarginStart + crossMarginEnd; }
};

// A run of consecutive entries in Plan::items, held as indices; cross is the line's thickness.
struct Line {
  size_t first, count;
  float cross = 0;
};

struct Plan {
  std::vector<Planned> items;
  std::vector<Line> lines;
  float crossExtent = 0;
  float MainExtent(const Line& line, float gap) const {
    float extent = gap * static_cast<float>(line.count > 0 ? line.count - 1 : 0);
    for (size_t index = line.first; index < line.first + line.count; ++index) {
      extent += items[index].main + items[index].MainMargins();
    }
    return extent;
  }
};

// Distributes a line's free space by grow (or takes its overflow by shrink weighted by base size), freezing items
// that hit their bounds and sharing the rest again, until nothing moves.
void ResolveFlexible(std::vector<Planned>& items, const Line& line, float innerMain, float gap) {
  auto begin = items.begin() + static_cast<std::ptrdiff_t>(line.first);
  auto end = begin + static_cast<std::ptrdiff_t>(line.count);
  // Make only creates lines with at least one item, so the unsigned count - 1 cannot wrap around.
  float gaps = gap * static_cast<float>(line.count - 1);
  float hypothetical = gaps;
  for (auto it = begin; it != end; ++it) hypothetical += it->hypothetical + it->MainMargins();
  // The direction is settled once from the hypothetical sizes and holds for all rounds; an item
  // that cannot move that way is frozen from the start.
  bool growing = hypothetical < innerMain;
  for (auto it = begin; it != end; ++it) {
    it->main = it->hypothetical;
    it->frozen = (growing ? it->grow <= 0 : it->shrink <= 0) || (growing && it->base > it->hypothetical) ||
                 (!growing && it->base < it->hypothetical);
  }
  // With 300 of room and two items of base 100 and grow 1, the first capped at 120, round one aims
  // at 150 each and freezes the first at 120; round two gives the other 180. A round that ends
  // with a violation freezes at least one item, so count + 1 rounds are enough.
  for (size_t round = 0; round <= line.count; ++round) {
    float used = gaps, weights = 0;
    for (auto it = begin; it != end; ++it) {
      used += (it->frozen ? it->main : it->base) + it->MainMargins();
      if (!it->frozen) weights += growing ? it->grow : it->shrink * it->base;
    }
    if (weights <= 0) break;
    float free = innerMain - used;
    float violation = 0;
    for (auto it = begin; it != end; ++it) {
      if (it->frozen) continue;
      // Only proportions matter: a lone item with grow 0.5 takes all the free space. Bases of 200
      // and 100 with equal shrink, squeezed into 240, give up 40 and 20 and end at 160 and 80.
      float share = growing ? it->grow : it->shrink * it->base;
      float target = (growing ? free > 0 : free < 0) ? it->base + free * share / weights : it->base;
      it->main = it->mainBounds.Clamp(target);
      violation += it->main - target;
    }
    if (violation == 0) break;
    // A positive violation means that minimums took more than was shared out, so only items at
    // their minimum are settled; a negative one settles those at their maximum.
    for (auto it = begin; it != end; ++it) {
      if (it->frozen) continue;
      float target = it->main;
      bool atMin = target == it->mainBounds.min, atMax = target == it->mainBounds.max;
      if ((violation > 0 && atMin) || (violation < 0 && atMax)) it->frozen = true;
    }
  }
}

}  // namespace

class FlexPlanner {
 public:
  // The layout of the children in an inner area. An unbounded main axis neither wraps nor flexes (measuring); an
  // unknown cross axis takes the largest child's (measuring a row's width, which needs no heights at all).
  static Plan Make(const FlexLayout& layout, float innerMain, std::optional<float> innerCross,
                   bool measureCross = true) {
    bool row = layout.Direction() == FlexDirection::Row;
    bool flexes = innerMain != UNBOUNDED;
    float gap = layout.Gap();
    Plan plan;
    const Node& container = layout.GetNode();
    for (size_t index = 0; index < container.ChildCount(); ++index) {
      Node& child = container.Child(index);
      if (layout.Arranges(child)) plan.items.push_back(PlanItem(layout, child, row, innerMain, innerCross));
    }

    size_t first = 0;
    float lineMain = 0;
    for (size_t index = 0; index < plan.items.size(); ++index) {
      float size = plan.items[index].hypothetical + plan.items[index].MainMargins();
      // With 100 of room and a gap of 10, items of 50 and 40 share a line at exactly 100 and an
      // item of 30 starts the next. The test index > first puts an item larger than the room on a
      // line of its own without leaving an empty line before it.
      bool breaks = layout.Wrap() && flexes && index > first && lineMain + gap + size > innerMain;
      if (breaks) {
        plan.lines.push_back({first, index - first});
        first = index;
        lineMain = size;
      } else {
        lineMain += (index > first ? gap : 0) + size;
      }
    }
    if (!plan.items.empty()) plan.lines.push_back({first, plan.items.size() - first});

    // Without wrapping, a known cross size belongs to the single line whatever its items measure;
    // wrapped lines are as thick as their thickest item.
    bool singleKnownLine = !layout.Wrap() && innerCross.has_value();
    for (Line& line : plan.lines) {
      for (size_t index = line.first; index < line.first + line.count; ++index) {
        plan.items[index].main = plan.items[index].hypothetical;
      }
      if (flexes) ResolveFlexible(plan.items, line, innerMain, gap);
      for (size_t index = line.first; index < line.first + line.count; ++index) {
        Planned& item = plan.items[index];
        // Heights in a row are asked for only after the widths are resolved, since wrapped text
        // gets its height from its width.
        if (row && measureCross) item.cross = MeasuredHeight(item, item.main);
        line.cross = std::max(line.cross, item.cross + item.CrossMargins());
      }
      if (singleKnownLine) line.cross = *innerCross;
      for (size_t index = line.first; index < line.first + line.count; ++index) {
        Planned& item = plan.items[index];
        // Stretching waits for a second pass because it needs the finished line size. Bounds still
        // apply, so a child can end up smaller than its line.
        if (item.align == FlexAlign::Stretch && !item.fixedCross) {
          item.cross = item.crossBounds.Clamp(line.cross - item.CrossMargins());
        }
      }
    }
    plan.crossExtent = gap * static_cast<float>(plan.lines.empty() ? 0 : plan.lines.size() - 1);
    for (const Line& line : plan.lines) plan.crossExtent += line.cross;
    return plan;
  }

 private:
  static Planned PlanItem(const FlexLayout& layout, Node& child, bool row, float innerMain,
                          std::optional<float> innerCross) {
    const FlexItem* item = child.Get<FlexItem>();
    // A disabled FlexItem counts as absent, and the layout's defaults apply.
    if (item && !item->IsActiveAndEnabled()) item = nullptr;
    Insets margin = item ? item->Margin() : Insets{};
    Planned planned{};
    planned.node = &child;
    planned.align = item && item->AlignSelf() ? *item->AlignSelf() : layout.AlignItems();
    planned.mainMarginStart = row ? margin.left : margin.top;
    planned.mainMarginEnd = row ? margin.right : margin.bottom;
    planned.crossMarginStart = row ? margin.top : margin.left;
    planned.crossMarginEnd = row ? margin.bottom : margin.right;

    // Turns the unbounded marker into no value, as a share of infinity would be infinite, or NaN
    // for a share of 0.
    std::optional<float> knownMain = innerMain != UNBOUNDED ? std::optional<float>(innerMain) : std::nullopt;
    std::optional<float> innerWidth = row ? knownMain : innerCross, innerHeight = row ? innerCross : knownMain;
    std::optional<float> fixedWidth = item ? item->Width() : std::nullopt;
    std::optional<float> fixedHeight = item ? item->Height() : std::nullopt;
    if (!fixedWidth && item && item->WidthShare()) fixedWidth = *item->WidthShare() * innerWidth.value_or(0);
    if (!fixedHeight && item && item->HeightShare()) fixedHeight = *item->HeightShare() * innerHeight.value_or(0);
    Bounds widthBounds = BoundsOf(item, 0), heightBounds = BoundsOf(item, 1);

    LayoutSizes mainSizes;
    std::optional<float> fixedMain;
    if (row) {
      mainSizes = Layout::WidthOf(child);
      fixedMain = fixedWidth;
      planned.fixedCross = fixedHeight;
      planned.crossBounds = heightBounds;
      planned.mainBounds = widthBounds;
    } else {
      // A column's children get their widths first: the height of wrapped text follows from its width.
      planned.fixedCross = fixedWidth;
      planned.crossBounds = widthBounds;
      planned.mainBounds = heightBounds;
      if (fixedWidth) {
        planned.cross = *fixedWidth;
      } else if (planned.align == FlexAlign::Stretch && innerCross && !layout.Wrap()) {
        planned.cross = widthBounds.Clamp(*innerCross - planned.CrossMargins());
      } else {
        planned.cross = widthBounds.Clamp(Layout::WidthOf(child).preferred);
      }
      mainSizes = Layout::HeightOf(child, planned.cross);
      fixedMain = fixedHeight;
    }
    // Without an explicit MinSize the content's own minimum is the floor. MinSize covers both
    // axes, so a 0 in it lets the child shrink past its content on that axis.
    if (!(item && item->MinSize())) planned.mainBounds.min = mainSizes.min;
    // A fixed main size replaces the bounds, so MinSize and MaxSize do not limit it, and the zero
    // grow and shrink set below keep it rigid.
    if (fixedMain) planned.mainBounds = {*fixedMain, *fixedMain};
    planned.mainBounds.max = std::max(planned.mainBounds.max, planned.mainBounds.min);
    std::optional<float> basis = item ? item->Basis() : std::nullopt;
    if (!basis && item && item->BasisShare()) basis = *item->BasisShare() * knownMain.value_or(0);
    planned.base = fixedMain ? *fixedMain : basis ? *basis : mainSizes.preferred;
    planned.hypothetical = planned.mainBounds.Clamp(planned.base);
    planned.grow = fixedMain ? 0 : item ? item->Grow() : mainSizes.flexible;
    planned.shrink = fixedMain ? 0 : item ? item->Shrink() : 1;
    return planned;
  }

  static Bounds BoundsOf(const FlexItem* item, int axis) {
    Bounds bounds;
    if (item && item->MinSize()) bounds.min = (*item->MinSize())[axis];
    if (item && item->MaxSize()) bounds.max = std::max(bounds.min, (*item->MaxSize())[axis]);
    return bounds;
  }

  static float MeasuredHeight(const Planned& item, float width) {
    if (item.fixedCross) return *item.fixedCross;
    return item.crossBounds.Clamp(Layout::HeightOf(*item.node, width).preferred);
  }
};

LayoutSizes FlexLayout::LayoutWidth() {
  if (_measuredWidth) return *_measuredWidth;
  float padding = _padding.left + _padding.right;
  LayoutSizes sizes{padding, padding, 0};
  if (_direction == FlexDirection::Row) {
    // The preferred width is that of all children side by side at their unflexed sizes, even when
    // wrapping is on, because an unbounded plan has one line at most.
    Plan plan = FlexPlanner::Make(*this, UNBOUNDED, std::nullopt, false);
    float minSum = 0, minMax = 0;
    for (const Planned& item : plan.items) {
      minSum += item.mainBounds.min + item.MainMargins();
      minMax = std::max(minMax, item.mainBounds.min + item.MainMargins());
    }
    float gaps = _gap * static_cast<float>(plan.items.empty() ? 0 : plan.items.size() - 1);
    sizes.preferred += plan.lines.empty() ? 0 : plan.MainExtent(plan.lines.front(), _gap);
    // Minimums of 20, 30 and 40 with a gap of 5 need 100 on one line, but only 40 when each child
    // may take a line of its own; padding comes on top.
    sizes.min += _wrap ? minMax : minSum + gaps;
  } else {
    Plan plan = FlexPlanner::Make(*this, UNBOUNDED, std::nullopt);
    float widest = 0, widestMin = 0;
    for (const Planned& item : plan.items) {
      widest = std::max(widest, item.cross + item.CrossMargins());
      widestMin = std::max(widestMin, item.crossBounds.min + item.CrossMargins());
    }
    sizes.preferred += widest;
    sizes.min += widestMin;
  }
  _measuredWidth = sizes;
  return sizes;
}

// The cache holds the answer for one width; asking for another width replaces it.
LayoutSizes FlexLayout::LayoutHeight(float width) {
  if (_measuredHeight && _measuredHeight->first == width) return _measuredHeight->second;
  float padding = _padding.bottom + _padding.top;
  float innerWidth = std::max(0.f, width - _padding.left - _padding.right);
  LayoutSizes sizes{padding, padding, 0};
  if (_direction == FlexDirection::Row) {
    // A bounded width makes the row wrap and flex, so each height is measured at the width the
    // child would get.
    Plan plan = FlexPlanner::Make(*this, innerWidth, std::nullopt);
    sizes.preferred += plan.crossExtent;
    sizes.min = sizes.preferred;
  } else {
    // The height has no limit here, so the children keep their unflexed heights at the given
    // width.
    Plan plan = FlexPlanner::Make(*this, UNBOUNDED, innerWidth);
    float minimum = _gap * static_cast<float>(plan.items.empty() ? 0 : plan.items.size() - 1);
    for (const Planned& item : plan.items) minimum += item.mainBounds.min + item.MainMargins();
    sizes.preferred += plan.lines.empty() ? 0 : plan.MainExtent(plan.lines.front(), _gap);
    sizes.min += minimum;
  }
  _measuredHeight = {width, sizes};
  return sizes;
}

bool FlexLayout::Arranges(const Node& child) const {
  return child.Parent() == &GetNode() && child.ActiveSelf() && !child.IsDestroying() && !child.IgnoreLayout();
}

// Must run before measuring again once a child has changed, or the old sizes are returned.
void FlexLayout::ForgetMeasures() {
  _measuredWidth.reset();
  _measuredHeight.reset();
}

void FlexLayout::OnChildrenChanged() {
  if (!_arranging) Layout::MarkDirty(GetNode());
}

void FlexLayout::OnChildResized(Node& child) {
  // Children it leaves alone may take any size without moving the others.
  if (!_arranging && Arranges(child)) Layout::MarkDirty(GetNode());
}

void FlexLayout::ArrangeChildren() {
  bool row = _direction == FlexDirection::Row;
  Vec2 inner =
      glm::max(GetNode().Size() - Vec2(_padding.left + _padding.right, _padding.bottom + _padding.top), Vec2(0, 0));
  float innerMain = row ? inner.x : inner.y, innerCross = row ? inner.y : inner.x;
  Plan plan = FlexPlanner::Make(*this, innerMain, innerCross);

  _arranging = true;
  float lineStart = 0;
  for (const Line& line : plan.lines) {
    float free = innerMain - plan.MainExtent(line, _gap);
    float count = static_cast<float>(line.count);
    float offset = 0, spacing = _gap;
    // An overfull line keeps offset 0 and the plain gap, so it runs over at its end whatever the
    // justification.
    if (free > 0) {
      switch (_justify) {
        case FlexJustify::Start:
          break;
        case FlexJustify::Centre:
          offset = free / 2;
          break;
        case FlexJustify::End:
          offset = free;
          break;
        case FlexJustify::SpaceBetween:
          if (line.count > 1) spacing += free / (count - 1);
          break;
        case FlexJustify::SpaceAround:
          // With 60 free among 3 items, neighbours get 20 more between them and each end gets 10.
          offset = free / (2 * count);
          spacing += free / count;
          break;
      }
    }
    float mainPosition = offset;
    for (size_t index = line.first; index < line.first + line.count; ++index) {
      const Planned& item = plan.items[index];
      float crossPosition = lineStart + item.crossMarginStart;
      // Negative when the child is thicker than its line; centring then lets it stick out equally
      // on both sides. Start and Stretch stay at the line's start.
      float crossRoom = line.cross - item.cross - item.CrossMargins();
      if (item.align == FlexAlign::Centre) crossPosition += crossRoom / 2;
      if (item.align == FlexAlign::End) crossPosition += crossRoom;
      mainPosition += item.mainMarginStart;
      Vec2 size = row ? Vec2(item.main, item.cross) : Vec2(item.cross, item.main);
      // A line that reads from the right is the same line mirrored inside the padding.
      float along = row && _rightToLeft ? innerMain - mainPosition - item.main : mainPosition;
      // Distances from the container's top left corner, to the child's top left corner, downwards.
      Vec2 fromTopLeft = row ? Vec2(along, crossPosition) : Vec2(crossPosition, mainPosition);
      fromTopLeft += Vec2(_padding.left, _padding.top);
      Node& child = *item.node;
      Vec2 pivot = child.Pivot();
      child.SetAnchors({0, 1}, {0, 1});
      child.SetSizeDelta(size);
      // The position is that of the pivot, measured from the parent's top left with y upwards: a
      // 40 by 20 child, 10 to the right and 5 down, with a centred pivot goes to (30, -15).
      child.SetAnchoredPosition({fromTopLeft.x + pivot.x * size.x, -fromTopLeft.y - (1 - pivot.y) * size.y});
      mainPosition += item.main + item.mainMarginEnd + spacing;
    }
    lineStart += line.cross + _gap;
  }
  _arranging = false;
}

}  // namespace lorimend
