/*
 * Resolves a world point to one graphic by searching from front to back and stopping at the first
 * hit. Topmost goes through the enabled canvases in reverse drawing order, TopmostIn searches a
 * canvas's node tree backwards, and Hits decides for a single graphic. No state is kept between
 * calls.
 */
#include "engine/ui/input/Raycaster.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/ui/input/HitPadding.h"

#include <cmath>
#include <ranges>

namespace lorimend {
namespace {

// A node squashed to no area has no inverse transform worth trusting.
constexpr float MIN_AREA_SCALE = 1e-8f;

// The point is brought into the node's own space through the inverse transform, so rotation and
// scale need no special case. A node scaled to 0 on one axis has determinant 0 and is never hit.
bool InsideNode(const Node& node, Vec2 worldPoint) {
  const Affine& toWorld = node.LocalToWorld();
  float determinant = toWorld[0][0] * toWorld[1][1] - toWorld[0][1] * toWorld[1][0];
  if (std::abs(determinant) < MIN_AREA_SCALE) return false;
  return HitPadding::HitRect(node).Contains(Apply(glm::inverse(toWorld), worldPoint));
}

// Starts at the node itself, so a clipping scope on the graphic's own node counts too; every
// enabled scope that yields a clip must contain the point.
bool InsideClips(const Node& node, Vec2 worldPoint) {
  for (const Node* current = &node; current; current = current->Parent()) {
    for (size_t index = 0; index < current->ComponentCount(); ++index) {
      auto* scope = dynamic_cast<const DrawScope*>(&current->ComponentAt(index));
      if (!scope || !scope->IsActiveAndEnabled()) continue;
      if (auto clip = scope->HitClip(); clip && !clip->Contains(worldPoint)) return false;
    }
  }
  return true;
}

bool StartsOwnCanvas(const Node& node) {
  const auto* canvas = node.Get<Canvas>();
  return canvas && canvas->IsActiveAndEnabled() && canvas->OverrideSorting();
}

// Children are drawn after their node's own graphics and later siblings after earlier ones, so the topmost comes
// from the last child down, then the node itself.
Graphic* TopmostIn(const Node& node, Vec2 worldPoint, bool isCanvasRoot) {
  // The canvas root is exempt, or a canvas with its own sorting would reject itself when Topmost
  // starts there.
  if (!node.ActiveInHierarchy() || (!isCanvasRoot && StartsOwnCanvas(node))) return nullptr;
  for (size_t index = node.ChildCount(); index-- > 0;) {
    if (Graphic* found = TopmostIn(node.Child(index), worldPoint, false)) return found;
  }
  for (size_t index = node.ComponentCount(); index-- > 0;) {
    auto* graphic = dynamic_cast<Graphic*>(&node.ComponentAt(index));
    if (graphic && Raycaster::Hits(*graphic, worldPoint)) return graphic;
  }
  return nullptr;
}

}  // namespace

bool Raycaster::Hits(const Graphic& graphic, Vec2 worldPoint) {
  if (!graphic.IsActiveAndEnabled() || !graphic.RaycastTarget()) return false;
  const Node& node = graphic.GetNode();
  return InsideNode(node, worldPoint) && CanvasGroup::EffectiveBlocksRaycasts(node) && InsideClips(node, worldPoint);
}

Graphic* Raycaster::Topmost(Vec2 worldPoint) {
  for (Canvas* canvas : std::views::reverse(Canvas::InDrawOrder())) {
    if (!canvas->IsActiveAndEnabled()) continue;
    if (Graphic* found = TopmostIn(canvas->GetNode(), worldPoint, true)) return found;
  }
  return nullptr;
}

}  // namespace lorimend
