#include "game/store/ads/BannerClearance.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "game/hud/MissionBarSlim.h"
#include "game/store/ads/BannerAdController.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

// Below this the node is where it should be.
constexpr float MOVE_THRESHOLD = 0.5f;

}  // namespace

void BannerClearance::OnCreate() {
  _canvas = GetNode().GetInParent<Canvas>();
  _restY = GetNode().AnchoredPosition().y;
  _restHeight = GetNode().SizeDelta().y;
}

void BannerClearance::Update() {
  float lift = Lift();
  if (std::abs(lift - _applied) > MOVE_THRESHOLD) Apply(lift);
}

void BannerClearance::OnDisable() { Apply(0); }

float BannerClearance::Lift() const {
  if (!BannerAdController::BannerVisible()) return 0;
  Rect screen = _canvas ? _canvas->GetNode().WorldRect() : GetNode().WorldRect();
  float scale = _canvas ? _canvas->ScaleFactor() : 1;
  return share * (MissionBarSlim::BannerHeightUnits(std::min(screen.width, screen.height), 0, scale) + margin);
}

void BannerClearance::Apply(float lift) {
  Node& node = GetNode();
  if (keepTop) {
    // Shorter by the lift, and moved by the share of it above the pivot, so that the top edge stays.
    node.SetSizeDelta({node.SizeDelta().x, _restHeight - lift});
    node.SetAnchoredPosition({node.AnchoredPosition().x, _restY + (1 - node.Pivot().y) * lift});
  } else {
    node.SetAnchoredPosition({node.AnchoredPosition().x, _restY + lift});
  }
  _applied = lift;
}

}  // namespace lorimend
