/*
 * Builds a progress bar out of nodes in code and keeps it in step with the active mission.
 * OnCreate makes the hierarchy and leaves the panel hidden; OnEnable connects to the mission
 * manager's signals and then reads the saved mission once, so a mission already under way shows
 * without waiting for a signal. Refresh and OnCompleted set the target fraction, Update moves the
 * shown fraction towards it frame by frame, and SetFillFraction turns the shown fraction into the
 * width of the fill.
 */
#include "game/missions/ZB_MissionHud.h"

#include "engine/core/Approximately.h"
#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionLoc.h"
#include "game/missions/MissionManager.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

constexpr int SORT_ORDER = 500;
constexpr float MATCH_WIDTH_OR_HEIGHT = 0.5f;
constexpr Vec2 PANEL_POSITION{0, -24};
constexpr Vec2 PANEL_SIZE{680, 84};
constexpr Vec2 TEXT_OFFSET_MIN{18, -42};
constexpr Vec2 TEXT_OFFSET_MAX{-18, -8};
constexpr Vec2 TRACK_OFFSET_MIN{18, 14};
constexpr Vec2 TRACK_OFFSET_MAX{-18, 26};
constexpr float FONT_SIZE = 26;
// The bar moves this many widths a second.
constexpr float FILL_SPEED = 1.2f;
constexpr float PERCENT = 100;

// The rectangle between two offsets from its anchors.
void SetOffsets(Node& node, Vec2 min, Vec2 max) {
  // The track's offsets (18, 14) and (-18, 26) give a size of (-36, 12): 36 narrower than the
  // parent it stretches across, and 12 high. With its pivot (0.5, 0) the position becomes (0, 14).
  // The pivot must be set before this call.
  const Vec2 size = max - min;
  node.SetSizeDelta(size);
  node.SetAnchoredPosition(min + size * node.Pivot());
}

Node& Child(Node& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
  Node& node = parent.AddChild(std::move(name));
  node.SetAnchors(anchorMin, anchorMax);
  node.SetPivot(pivot);
  return node;
}

void Paint(Node& node, const Color& colour) {
  auto& image = node.Add<Image>();
  image.SetColor(colour);
  image.SetRaycastTarget(false);
}

Label& Text(Node& node, std::string_view text, const Color& colour, HorizontalAlign align) {
  auto& label = node.Add<Label>();
  label.SetText(text);
  label.SetFontSize(FONT_SIZE);
  label.SetColor(colour);
  label.SetAlignment(align, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

void ZB_MissionHud::OnCreate() {
  Node& root = GetNode();
  auto& canvas = root.GetOrAdd<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortOrder(SORT_ORDER);
  canvas.SetMatchWidthOrHeight(MATCH_WIDTH_OR_HEIGHT);

  // Anchors and pivot all sit at the top centre, so the -24 in PANEL_POSITION hangs the panel 24
  // units below the top edge.
  Node& panel = Child(root, "Panel", {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
  panel.SetAnchoredPosition(PANEL_POSITION);
  panel.SetSizeDelta(PANEL_SIZE);
  Paint(panel, BarBg);
  _panel = panel;

  Node& name = Child(panel, "Name", {0, 1}, {1, 1}, {0.5f, 1});
  SetOffsets(name, TEXT_OFFSET_MIN, TEXT_OFFSET_MAX);
  _nameLabel = Text(name, "Mission", NameColor, HorizontalAlign::Left);

  // This is the same rectangle as the name's; the two texts share one row and keep apart by their
  // left and right alignment.
  Node& pct = Child(panel, "Pct", {0, 1}, {1, 1}, {0.5f, 1});
  SetOffsets(pct, TEXT_OFFSET_MIN, TEXT_OFFSET_MAX);
  _pctLabel = Text(pct, "0%", PctColor, HorizontalAlign::Right);

  Node& trackNode = Child(panel, "Track", {0, 0}, {1, 0}, {0.5f, 0});
  SetOffsets(trackNode, TRACK_OFFSET_MIN, TRACK_OFFSET_MAX);
  Paint(trackNode, TrackBg);

  // Both horizontal anchors start at 0, which gives the fill no width until SetFillFraction moves
  // the right one.
  Node& fill = Child(trackNode, "Fill", {0, 0}, {0, 1}, {0, 0.5f});
  SetOffsets(fill, {0, 0}, {0, 0});
  Paint(fill, FillColor);
  _fill = fill;

  panel.SetActive(false);
}

void ZB_MissionHud::OnEnable() {
  _changedConnection = MissionManager::OnMissionChanged.Connect([this](const MissionState& s) { Refresh(&s); });
  _completedConnection = MissionManager::OnMissionCompleted.Connect(
      [this](const MissionState& s, const std::vector<MissionRewardTier>& paid) { OnCompleted(s, paid); });
  auto* udm = DependencyResolver::Resolve<UserDataManager>();
  // Save data that is not ready counts as no mission and hides the bar; a later change signal can
  // still bring it up.
  Refresh(udm && udm->IsDataReady() ? &udm->Data().progress.activeMission : nullptr);
}

void ZB_MissionHud::OnDisable() {
  _changedConnection.Disconnect();
  _completedConnection.Disconnect();
}

void ZB_MissionHud::Refresh(const MissionState* state) {
  const bool active = state && state->active;
  if (!_panel) return;
  const bool wasHidden = !_panel->ActiveSelf();
  // The two flags are equal just when the visibility has to flip: hidden but wanted, or shown but
  // no longer wanted.
  if (wasHidden == active) _panel->SetActive(active);
  if (!active) return;

  std::string name = MissionLoc::Name(state);
  if (name.empty()) {
    if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
    name = _loc ? _loc->GetCommon("Mission", "Mission") : "Mission";
  }
  if (_nameLabel) _nameLabel->SetText(name);
  // Progress is counted in percent, so 45 gives 0.45; the clamp keeps the fill inside its track.
  _targetFraction = std::clamp(state->currentProgress / PERCENT, 0.0f, 1.0f);
  if (_pctLabel) _pctLabel->SetText(std::to_string(RoundToInt(state->currentProgress)) + "%");
  // A bar that was hidden shows the mission where it stands: the next mission never drains from the full bar the
  // last one ended on.
  if (_fill && (wasHidden || !_fill->ActiveInHierarchy())) {
    _shownFraction = _targetFraction;
    SetFillFraction(_shownFraction);
  }
}

void ZB_MissionHud::OnCompleted(const MissionState& /*state*/, const std::vector<MissionRewardTier>& /*paid*/) {
  // Setting both fractions leaves Update no distance to cover, so the bar is full at once.
  _shownFraction = _targetFraction = 1;
  SetFillFraction(1);
}

void ZB_MissionHud::Update() {
  if (!_fill || Approximately(_shownFraction, _targetFraction)) return;
  // At 60 frames a second a step is 1.2 / 60 = 0.02 of the width, so an empty bar fills in about
  // 0.83 seconds.
  const float step = FrameTime::Delta() * FILL_SPEED;
  // Landing on the target from within one step keeps the bar from overshooting and swinging around
  // it.
  if (std::abs(_targetFraction - _shownFraction) <= step) {
    _shownFraction = _targetFraction;
  } else {
    _shownFraction += _targetFraction > _shownFraction ? step : -step;
  }
  SetFillFraction(_shownFraction);
}

void ZB_MissionHud::SetFillFraction(float fraction) {
  if (!_fill) return;
  // The track is 680 - 36 = 644 wide, so a fraction of 0.5 makes the fill 322 wide. The zero
  // offsets then pin its edges to the anchors.
  _fill->SetAnchorMax({fraction, 1});
  SetOffsets(*_fill, {0, 0}, {0, 0});
}

}  // namespace lorimend
