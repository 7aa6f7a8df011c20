/*
 * Plays a panel's opening and closing from a list of items that hold each element's rest alpha,
 * scale and position. Collect fills the list by walking the node tree, and both plays insert
 * tweens for the items into one sequence at computed times. Opening puts the old items back to
 * rest before it captures anew, while closing reuses the list when there is one. _hiding decides
 * whether a close that is killed still reports its finish.
 */
#include "game/panels/PanelCascade.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexLayout.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr float STRETCH_LOW = 0.01f;
constexpr float STRETCH_HIGH = 0.99f;

bool IsFullStretch(const Node& node) {
  return node.AnchorMin().x <= STRETCH_LOW && node.AnchorMin().y <= STRETCH_LOW && node.AnchorMax().x >= STRETCH_HIGH &&
         node.AnchorMax().y >= STRETCH_HIGH;
}

bool HasDrawable(const Node& node) { return node.Get<Graphic>() != nullptr; }

bool DrawsAnything(const Node& node) { return node.FindInChildren<Graphic>() != nullptr; }

}  // namespace

float PanelCascade::OpenGap(int contentCount) {
  // Five elements would allow 0.65 / 5 = 0.13, which the normal stagger caps at 0.07; thirteen get
  // 0.05, so a crowded panel does not open more slowly. The max keeps a count of zero from
  // dividing by zero.
  return std::min(CascadeOpenMaxStaggerSpan / static_cast<float>(std::max(1, contentCount)), CascadeOpenStagger);
}

float PanelCascade::CloseGap(int contentCount) {
  return std::min(CascadeCloseMaxStaggerSpan / static_cast<float>(std::max(1, contentCount)), CascadeCloseStagger);
}

void PanelCascade::Capture() {
  _items.clear();
  _hero.Reset();
  Collect(Panel(), CascadeExplodeBudget);
  Node* single = nullptr;
  int content = 0;
  for (const CascadeItem& item : _items) {
    if (item.IsValid() && !item.IsBackground) {
      ++content;
      single = item.Transform.Get();
    }
  }
  // A lone element with two or more children becomes the hero: it stays in the list and its
  // children are added after it, so there is still something to stagger.
  if (content == 1 && single->ChildCount() >= 2) {
    _hero = single;
    Collect(*single, CascadeExplodeBudget);
  }
}

void PanelCascade::Collect(Node& parent, int budget) {
  const bool parentLaysOut = parent.Get<FlexLayout>() != nullptr;
  for (size_t index = 0; index < parent.ChildCount(); ++index) {
    Node& child = parent.Child(index);
    if (!child.ActiveInHierarchy()) continue;
    if (IsFullStretch(child)) {
      if (HasDrawable(child)) Add(child, true, false);
      // A full-stretch child passes the budget on whole, since it is a layer and not a group being
      // split.
      Collect(child, budget);
    } else if (budget > 0 && child.ChildCount() > 1 && child.Get<FlexLayout>()) {
      // Each split group costs one. With a budget of 2, a group inside a group is still split, and
      // one nested deeper is added whole as a single item.
      Collect(child, budget - 1);
    } else if (DrawsAnything(child)) {
      // Children of a layout group get their positions from it, so only their scale and alpha are
      // animated.
      Add(child, false, !parentLaysOut);
    }
  }
}

void PanelCascade::Add(Node& node, bool isBackground, bool allowMove) {
  CanvasGroup& group = node.GetOrAdd<CanvasGroup>();
  _items.emplace_back(&node, &group, isBackground, allowMove);
}

int PanelCascade::ContentCount() const {
  return static_cast<int>(
      std::ranges::count_if(_items, [](const CascadeItem& item) { return item.IsValid() && !item.IsBackground; }));
}

void PanelCascade::Kill() {
  // The member is emptied before the kill, so a callback run by it already sees Running() as
  // false.
  if (_sequence.IsActive()) std::exchange(_sequence, {}).Kill();
  for (const CascadeItem& item : _items) {
    if (!item.IsValid()) continue;
    KillTweensOf(*item.Transform);
    KillTweensOf(*item.Group);
  }
}

void PanelCascade::Restore() {
  for (const CascadeItem& item : _items) {
    if (!item.IsValid()) continue;
    item.Group->SetAlpha(item.BaseAlpha);
    item.Transform->SetScale(item.BaseScale);
    if (item.AllowMove) item.Transform->SetAnchoredPosition(item.BasePosition);
  }
}

void PanelCascade::PlayOpen() {
  // The order matters: the tweens stop, the nodes return to rest, and only then are rest values
  // read. Capturing first could record a half-squashed scale as the base.
  Kill();
  Restore();
  Capture();
  if (_items.empty()) return;
  const float gap = OpenGap(ContentCount());
  Sequence sequence = Sequence::Create(_owner).Unscaled().KillWhenInactive(Panel());
  int content = 0;
  for (const CascadeItem& item : _items) {
    if (!item.IsValid()) continue;
    Node& node = *item.Transform;
    CanvasGroup& group = *item.Group;
    if (item.IsBackground) {
      group.SetAlpha(0);
      sequence.Insert(0, TweenAlpha(group, item.BaseAlpha, CascadeBgFadeDuration).Ease(OutQuad));
      continue;
    }
    // Only content elements advance the counter. With a gap of 0.07 the third starts at 0.05 + 2 *
    // 0.07 = 0.19.
    const float start = CascadeOpenStartDelay + static_cast<float>(content++) * gap;
    const float boost = &node == _hero.Get() ? CascadeHeroBoost : 1.f;
    const Vec2 base = item.BaseScale;
    group.SetAlpha(0);
    // The boost exaggerates the hero's squash: 0.55 becomes (0.55 - 1) * 1.35 + 1 = 0.3925 of its
    // base height.
    node.SetScale({Boost(CascadeOpenSquashX, boost) * base.x, Boost(CascadeOpenSquashY, boost) * base.y});
    if (item.AllowMove) node.SetAnchoredPosition(item.BasePosition - Vec2(0, CascadeOpenRise * boost));

    sequence.Insert(start, TweenAlpha(group, item.BaseAlpha, CascadeOpenFadeDuration).Ease(OutQuad));
    sequence.Insert(
        start, TweenScaleY(node, Boost(CascadeOpenStretchY, boost) * base.y, CascadeOpenRiseDuration).Ease(OutQuad));
    sequence.Insert(
        start, TweenScaleX(node, Boost(CascadeOpenStretchX, boost) * base.x, CascadeOpenRiseDuration).Ease(OutQuad));
    if (item.AllowMove) {
      sequence.Insert(start, TweenAnchoredPosition(node, item.BasePosition, CascadeMoveDuration).Ease(OutCubic));
    }
    // Rise, landing and settling follow each other without a gap, so an element is at rest 0.2 +
    // 0.13 + 0.18 = 0.51 seconds after its start.
    const float land = start + CascadeOpenRiseDuration;
    sequence.Insert(
        land, TweenScaleY(node, Boost(CascadeOpenLandY, boost) * base.y, CascadeOpenLandDuration).Ease(InOutQuad));
    sequence.Insert(
        land, TweenScaleX(node, Boost(CascadeOpenLandX, boost) * base.x, CascadeOpenLandDuration).Ease(InOutQuad));
    sequence.Insert(land + CascadeOpenLandDuration,
                    TweenScale(node, base, CascadeOpenSettleDuration).Ease(OutBack{CascadeOpenSettlePunch}));
  }
  // Either ending writes the exact rest values, so an opening cut short leaves nothing squashed or
  // transparent.
  _sequence = sequence.OnComplete([this] { Restore(); }).OnKill([this] { Restore(); });
}

void PanelCascade::PlayClose(const std::function<void()>& finish) {
  Kill();
  if (_items.empty()) Capture();
  _hiding = true;
  if (_items.empty()) {
    // With nothing to animate, finish runs inside this call, before PlayClose returns.
    finish();
    return;
  }
  const int count = ContentCount();
  const float gap = CloseGap(count);
  // Backgrounds fade together with the last element to go. For three elements that is 0.04 * 2 +
  // 0.1 + 0.08 = 0.26 seconds in; without content they fade at once.
  const float backgroundAt =
      count == 0 ? 0.f : gap * static_cast<float>(count - 1) + CascadeCloseSwellDuration + CascadeCloseFadeDelay;
  Sequence sequence = Sequence::Create(_owner).Unscaled().KillWhenInactive(Panel());
  int content = 0;
  for (const CascadeItem& item : _items) {
    if (!item.IsValid()) continue;
    Node& node = *item.Transform;
    CanvasGroup& group = *item.Group;
    if (item.IsBackground) {
      sequence.Insert(backgroundAt, TweenAlpha(group, 0, CascadeCloseFadeDuration).Ease(InQuad));
      continue;
    }
    // Counts down, so the last captured element leaves first: three elements start at 0.08, 0.04
    // and 0.
    const float start = gap * static_cast<float>(count - 1 - content++);
    const Vec2 base = item.BaseScale;
    sequence.Insert(start, TweenScale(node, base * CascadeCloseSwellScale, CascadeCloseSwellDuration).Ease(OutQuad));
    const float shrink = start + CascadeCloseSwellDuration;
    sequence.Insert(
        shrink,
        TweenScaleX(node, CascadeCloseShrinkX * base.x, CascadeCloseShrinkDuration).Ease(InBack{CascadeClosePunch}));
    sequence.Insert(
        shrink,
        TweenScaleY(node, CascadeCloseShrinkY * base.y, CascadeCloseShrinkDuration).Ease(InBack{CascadeClosePunch}));
    if (item.AllowMove) {
      sequence.Insert(
          shrink, TweenAnchoredPosition(node, item.BasePosition - Vec2(0, CascadeCloseDrop), CascadeCloseShrinkDuration)
                      .Ease(InQuad));
    }
    sequence.Insert(shrink + CascadeCloseFadeDelay, TweenAlpha(group, 0, CascadeCloseFadeDuration).Ease(InQuad));
  }
  // A close cut short still calls finish while _hiding is set; clearing the flag beforehand makes
  // the kill silent.
  _sequence = sequence.OnComplete(finish).OnKill([this, finish] {
    if (_hiding) finish();
  });
}

}  // namespace lorimend
