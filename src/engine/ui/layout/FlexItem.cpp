/*
 * Keeps the ignore flag on the node itself and marks the parent's layout dirty when an item's
 * settings change; without a parent there is nothing to mark.
 */
#include "engine/ui/layout/FlexItem.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/Layout.h"

namespace lorimend {

bool FlexItem::IgnoreLayout() const { return GetNode().IgnoreLayout(); }

void FlexItem::SetIgnoreLayout(bool ignore) {
  if (ignore == GetNode().IgnoreLayout()) return;
  GetNode().SetIgnoreLayout(ignore);
  ParentChanged();
}

void FlexItem::ParentChanged() {
  if (Node* parent = GetNode().Parent()) Layout::MarkDirty(*parent);
}

}  // namespace lorimend
