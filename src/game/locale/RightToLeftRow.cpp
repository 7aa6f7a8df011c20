#include "game/locale/RightToLeftRow.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexLayout.h"
#include "game/locale/LocalizationManager.h"

#include <vector>

namespace lorimend {

void RightToLeftRow::OnEnable() {
  _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (LocalizationManager* loc = _loc.Get()) _languageConnection = loc->OnLanguageChanged([this] { Apply(); });
  Apply();
}

void RightToLeftRow::OnDisable() { _languageConnection.Disconnect(); }

void RightToLeftRow::Apply() {
  LocalizationManager* loc = _loc.Get();
  bool rightToLeft = loc && loc->IsRtl();
  if (rightToLeft == _reversed) return;
  Node& row = GetNode();
  std::vector<Node*> children;
  children.reserve(row.ChildCount());
  for (size_t index = 0; index < row.ChildCount(); ++index) children.push_back(&row.Child(index));
  for (auto child = children.rbegin(); child != children.rend(); ++child) (*child)->SetAsLastSibling();
  // A row packed to its start begins at the right in a right-to-left language, so the packing mirrors with the order.
  if (auto* layout = row.Get<FlexLayout>()) {
    if (layout->Justify() == FlexJustify::Start) {
      layout->SetJustify(FlexJustify::End);
    } else if (layout->Justify() == FlexJustify::End) {
      layout->SetJustify(FlexJustify::Start);
    }
  }
  _reversed = rightToLeft;
}

}  // namespace lorimend
