#include "game/locale/RightToLeftMirror.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"

namespace lorimend {
namespace {

// Across the parent's middle: anchors and pivot measured from the other edge, the offset turned round.
void MirrorPlacement(Node& node) {
  Vec2 min = node.AnchorMin();
  Vec2 max = node.AnchorMax();
  node.SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
  node.SetPivot({1 - node.Pivot().x, node.Pivot().y});
  node.SetAnchoredPosition({-node.AnchoredPosition().x, node.AnchoredPosition().y});
}

void MirrorFill(Image& image) {
  if (image.GetType() != Image::Type::Filled) return;
  if (image.GetFillOrigin() == Image::FillOrigin::Left) {
    image.SetFillOrigin(Image::FillOrigin::Right);
  } else if (image.GetFillOrigin() == Image::FillOrigin::Right) {
    image.SetFillOrigin(Image::FillOrigin::Left);
  }
}

}  // namespace

void RightToLeftMirror::OnEnable() {
  LanguageDirectionFollower::OnEnable();
  ShowDrawingsOf(RightToLeft());
}

void RightToLeftMirror::ShowDrawingsOf(bool rightToLeft) {
  if (leftToRightOnly) leftToRightOnly->SetActive(!rightToLeft);
  if (rightToLeftOnly) rightToLeftOnly->SetActive(rightToLeft);
}

// A mirror undoes itself, so both directions take the same turn; only the one-direction drawings differ.
void RightToLeftMirror::TurnTo(bool rightToLeft) {
  ShowDrawingsOf(rightToLeft);
  Node& strip = GetNode();
  if (auto* image = strip.Get<Image>()) MirrorFill(*image);
  for (size_t index = 0; index < strip.ChildCount(); ++index) {
    Node& child = strip.Child(index);
    MirrorPlacement(child);
    if (auto* image = child.Get<Image>()) MirrorFill(*image);
  }
}

}  // namespace lorimend
