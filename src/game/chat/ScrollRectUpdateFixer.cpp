/*
 * Centres a sine swing on the bottom padding its own layout had at start, and does nothing each
 * frame when the node has no layout.
 */
#include "game/chat/ScrollRectUpdateFixer.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/layout/Layout.h"

#include <cmath>

namespace lorimend {

void ScrollRectUpdateFixer::OnStart() {
  layoutGroup = GetNode().Get<FlexLayout>();
  rectTransform = GetNode();
  if (layoutGroup) basePadding = layoutGroup->Padding().bottom;
}

void ScrollRectUpdateFixer::Update() {
  if (!layoutGroup) return;
  const double value = basePadding + amplitude * std::sin(FrameTime::Time() * speed);
  const int32_t padding = RoundToInt(value);
  // With a starting padding of 10 and an amplitude of 20, the rounded value runs between -10 and
  // 30.
  if (padding == _lastSinePadding) return;
  _lastSinePadding = padding;
  Insets insets = layoutGroup->Padding();
  insets.bottom = static_cast<float>(padding);
  layoutGroup->SetPadding(insets);
  if (rectTransform) Layout::MarkDirty(*rectTransform);
}

}  // namespace lorimend
