#include "game/locale/RightToLeftRow.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"

#include <utility>
#include <vector>

namespace lorimend {

void RightToLeftRow::TurnTo(bool rightToLeft) {
  Node& row = GetNode();
  auto* layout = row.Get<FlexLayout>();
  // A wrapped row keeps its order, so that its first line still holds its first children; each line reads from the
  // right instead.
  if (layout && layout->Wrap()) {
    layout->SetRightToLeft(rightToLeft);
    return;
  }
  // Layers outside the layout (a card's face, its rim) keep their places, so that they stay drawn under the rest.
  std::vector<Node*> order;
  std::vector<size_t> flowingSlots;
  order.reserve(row.ChildCount());
  for (size_t index = 0; index < row.ChildCount(); ++index) {
    Node& child = row.Child(index);
    const FlexItem* item = child.Get<FlexItem>();
    if (!item || !item->IgnoreLayout()) flowingSlots.push_back(index);
    order.push_back(&child);
  }
  for (size_t first = 0, last = flowingSlots.size(); first + 1 < last; ++first, --last) {
    std::swap(order[flowingSlots[first]], order[flowingSlots[last - 1]]);
  }
  for (size_t index = 0; index < order.size(); ++index) order[index]->SetSiblingIndex(static_cast<int>(index));
  // A row packed to its start begins at the right in a right-to-left language, so the packing mirrors with the order.
  if (layout) {
    if (layout->Justify() == FlexJustify::Start) {
      layout->SetJustify(FlexJustify::End);
    } else if (layout->Justify() == FlexJustify::End) {
      layout->SetJustify(FlexJustify::Start);
    }
  }
}

}  // namespace lorimend
