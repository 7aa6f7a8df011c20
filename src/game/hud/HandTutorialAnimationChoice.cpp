/*
 * Play gathers the visible choice buttons, turns the highest and lowest of them into anchored
 * positions for the hand, and loops a tween between the two. Visibility is the alpha of a canvas
 * group on the component's node, which stays active while hidden. Play can be called again at any
 * time, since it drops the running tween and measures the buttons anew.
 */
#include "game/hud/HandTutorialAnimationChoice.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "game/choices/ZB_ChoiceButton.h"

#include <algorithm>

namespace lorimend {

namespace {

// The height of the node's pivot in the world, and the local y that puts the hand there.
float WorldY(const Node& node) { return Apply(node.LocalToWorld(), {0, 0}).y; }

// Under a parent, both the present pivot and the wanted height are converted to parent space, and
// their difference is added to the anchored y. With an anchored y of 40, a pivot at 100 and a
// target at 250, the result is 190.
float LocalYForWorld(const Node& hand, float worldY) {
  const Node* parent = hand.Parent();
  Vec2 world = Apply(hand.LocalToWorld(), {0, 0});
  world.y = worldY;
  Vec2 inParent = parent ? Apply(parent->WorldToLocal(), world) : world;
  // The anchored position moves the pivot by the same amount as the parent-space point.
  Vec2 current = parent ? Apply(parent->WorldToLocal(), Apply(hand.LocalToWorld(), {0, 0})) : world;
  return hand.AnchoredPosition().y + (inParent.y - current.y);
}

}  // namespace

void HandTutorialAnimationChoice::OnCreate() {
  if (!hand) hand = GetNode();
  _cg = GetNode().GetOrAdd<CanvasGroup>();
  _cg->SetInteractable(false);
  _cg->SetBlocksRaycasts(false);
  SetShown(false);
}

// The glide loops without end, so it has to be killed here.
void HandTutorialAnimationChoice::OnDisable() { _tween.Kill(); }

bool HandTutorialAnimationChoice::IsShown() const { return _cg && _cg->Alpha() > 0; }

void HandTutorialAnimationChoice::SetShown(bool shown) {
  if (_cg) _cg->SetAlpha(shown ? 1.f : 0.f);
}

std::vector<Node*> HandTutorialAnimationChoice::VisibleChoiceButtons() const {
  std::vector<Node*> buttons;
  if (!choiceContainer) return buttons;
  for (size_t i = 0; i < choiceContainer->ChildCount(); ++i) {
    Node& child = choiceContainer->Child(i);
    // Direct children are considered, and those without a ZB_ChoiceButton, such as decorations,
    // are passed over.
    if (child.ActiveInHierarchy() && child.Get<ZB_ChoiceButton>()) buttons.push_back(&child);
  }
  return buttons;
}

void HandTutorialAnimationChoice::Play() {
  std::vector<Node*> buttons = VisibleChoiceButtons();
  if (buttons.empty() || !hand) {
    Stop();
    return;
  }
  SetShown(true);
  // The old glide must end before the hand is placed, or it would go on moving it.
  _tween.Kill();
  auto [lowest, highest] = std::ranges::minmax(buttons, {}, [](const Node* node) { return WorldY(*node); });
  Node& handNode = *hand;
  float top = LocalYForWorld(handNode, WorldY(*highest));
  // Placing the hand at the top first makes that the tween's starting point, and Yoyo brings it
  // back there.
  handNode.SetAnchoredPosition({handNode.AnchoredPosition().x, top});
  float bottom = LocalYForWorld(handNode, WorldY(*lowest));
  if (bottom == top) return;
  _tween = TweenY(handNode, bottom, moveDuration).Ease(InOutSine).Loops(-1, LoopType::Yoyo).Unscaled().Owner(*this);
}

void HandTutorialAnimationChoice::Stop() {
  _tween.Kill();
  SetShown(false);
}

}  // namespace lorimend
