/*
 * Builds the mission pane once and afterwards only rewrites its texts, colours and visibility from
 * the mission state. RefreshMissions shows either the empty notice or the mission card with its
 * controls. The commands look up the player and its mission manager anew on each tap, so no
 * pointer to a game object is held between calls. Without a manager the display falls back to the
 * saved mission, while nudging and completing log a warning and change nothing.
 */
#include "devtools/panel/DevToolsMissionsTab.h"

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/LibraryRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/missions/MissionLoc.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/UIManager.h"
#include "game/playback/EpisodePlayerDevAccess.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/MissionState.h"
#include "game/state/save/UserDataManager.h"
#include "story/StoryCreatorData.h"

#include <algorithm>

namespace lorimend {

namespace {

using Tone = DevToolsUI::Tone;

constexpr std::string_view NO_MANAGER = "[DevTools] No MissionManager — is ZB_EpisodePlayer in the scene?";
constexpr std::string_view TIER_SEPARATOR = "     ";
constexpr float NUDGE_ROW_GAP = 12;
constexpr float ID_GAP_BELOW = 12;
constexpr float PERCENT_ROW_GAP_ABOVE = 12;
constexpr float TIERS_GAP_ABOVE = 6;

// Whole numbers as the panel writes them: invariant, rounded.
std::string Whole(float value) { return FixedText(value, 0); }

}  // namespace

// The texts given here are placeholders until the first RefreshMissions. Every label that method
// touches must be created and kept here, since it tests only the card before using them all.
DevElement& DevToolsMissionsTab::Build(DevElement& content) {
  DevElement& pane = _panel.MakePane(content);
  DevElement& scroll = DevToolsUI::Scroll(pane);

  _missionEmpty = DevToolsUI::EmptyState(
      &scroll, "No active mission.\nStart one from a Mission Start clip, or force-play a chapter that has one.");

  DevElement& card = DevToolsUI::Card(&scroll, DevToolsUI::Success);
  card.GetNode().SetName("missionCard");
  _missionCard = card;
  DevToolsUI::SectionHeader(card, "●", "Active Mission", DevToolsUI::PurpleHi);
  DevElement& name = DevToolsUI::Text(card, "missionName", "—", DevToolsUI::TextHi, DevToolsUI::FontTitle, true);
  name.SetShrink(0);
  name.SetTextWrap(true);
  _missionName = name;
  DevElement& id = DevToolsUI::Text(card, "missionId", "—", DevToolsUI::TextLow, DevToolsUI::FontCaption);
  id.SetShrink(0);
  id.SetMargin({.bottom = ID_GAP_BELOW});
  _missionId = id;
  // This is the moving part of the bar: RefreshMissions sets its width share and its colour.
  DevElement& fill = DevToolsUI::ProgressBar(card, BAR_HEIGHT);
  fill.GetNode().SetName("missionBarFill");
  _missionBarFill = fill;
  DevElement& percentRow = DevToolsUI::Row(&card, 0);
  percentRow.SetMargin({.top = PERCENT_ROW_GAP_ABOVE});
  DevElement& pct =
      DevToolsUI::Text(percentRow, "missionPct", "0%", DevToolsUI::SuccessHi, DevToolsUI::FontTitle, true);
  pct.SetGrow(1);
  _missionPct = pct;
  _missionHighest =
      DevToolsUI::Text(percentRow, "missionHighest", "highest 0%", DevToolsUI::TextMid, DevToolsUI::FontLabel);
  DevElement& tiers =
      DevToolsUI::Text(card, "missionTiers", "no reward tiers", DevToolsUI::TextLow, DevToolsUI::FontCaption);
  tiers.SetShrink(0);
  tiers.SetMargin({.top = TIERS_GAP_ABOVE});
  tiers.SetTextWrap(true);
  _missionTiers = tiers;

  // One block holds all three control cards, so a single SetDisplay hides or shows them together.
  DevElement& buttons = DevToolsUI::Block(&scroll);
  buttons.GetNode().SetName("missionButtons");
  _missionButtons = buttons;

  DevElement& progress = DevToolsUI::Card(&buttons);
  DevToolsUI::SectionHeader(progress, "±", "Progress Controls", DevToolsUI::WarningHi);
  DevElement& small = DevToolsUI::Row(&progress, NUDGE_ROW_GAP);
  // The sign of the step decides caption, tone and effect, so each size needs one constant and two
  // calls.
  AddNudge(small, -DevToolsPanel::MISSION_STEP_SMALL);
  AddNudge(small, DevToolsPanel::MISSION_STEP_SMALL);
  DevElement& big = DevToolsUI::Row(&progress, 0);
  AddNudge(big, -DevToolsPanel::MISSION_STEP_BIG);
  AddNudge(big, DevToolsPanel::MISSION_STEP_BIG);
  DevToolsUI::Hint(progress,
                   "Writes a real ledger entry and fires OnMissionChanged — HUD, save and payout react exactly as in a "
                   "real run. Reducing also drops the high-water mark, so lowered progress really does un-earn the "
                   "higher tiers.");

  DevElement& panels = DevToolsUI::Card(&buttons);
  DevToolsUI::SectionHeader(panels, "■", "Panels", DevToolsUI::CyanHi);
  DevElement& show = DevToolsUI::OutlineBtn(panels, "Show Mission Start Panel", Tone::Neutral);
  DevToolsUI::ButtonOf(show).Clicked.Connect(show, [this] { ShowMissionStartPanel(); });
  DevToolsUI::Hint(panels, "Re-opens the start popup for the running mission. Does not restart it.");

  DevElement& complete = DevToolsUI::Card(&buttons);
  DevToolsUI::SectionHeader(complete, "✓", "Complete", DevToolsUI::SuccessHi);
  DevElement& now = DevToolsUI::Btn(&complete, "Complete Mission Instantly", Tone::Success);
  DevToolsUI::ButtonOf(now).Clicked.Connect(now, [this] { CompleteMissionNow(); });
  DevToolsUI::Hint(
      complete,
      "Same path as a Mission Complete clip: pays every tier whose goal ≤ the highest % reached, shows the "
      "popup, then clears the mission. Push progress to 100% first if you want every tier paid.");
  return pane;
}

// The sign is written separately from the absolute value, which allows a true minus sign in place
// of a hyphen. A delta of -5 gives "−5 %" in the Warning tone, and 5 gives "+5 %" in the Primary
// tone.
void DevToolsMissionsTab::AddNudge(DevElement& row, float delta) {
  const std::string text = (delta < 0 ? "−" : "+") + Whole(std::abs(delta)) + " %";
  DevElement& button = DevToolsUI::BtnFlex(row, text, delta < 0 ? Tone::Warning : Tone::Primary);
  DevToolsUI::ButtonOf(button).Clicked.Connect(button, [this, delta] { NudgeMission(delta); });
}

// Tested from the top down, since 100 also passes the test for 50. Both bounds are inclusive: 100
// is Success, 50 and 99.9 are Warning, 49.9 is Primary.
Color DevToolsMissionsTab::ProgressColor(float percent) {
  if (percent >= DONE_PERCENT) return DevToolsUI::Success;
  if (percent >= WARNING_PERCENT) return DevToolsUI::Warning;
  return DevToolsUI::Primary;
}

// The tick follows the highest progress, not the current one. With a highest of 60, a tier at 50
// with 3 gems and one stat gives "✓ 50% → 3 gems + 1 stat", and a tier at 75 without rewards gives
// "· 75% → nothing".
std::string DevToolsMissionsTab::TierLines(const MissionState& mission) {
  if (mission.rewardTiers.empty()) return "no reward tiers authored";
  std::string lines;
  for (const MissionRewardTier& tier : mission.rewardTiers) {
    std::string reward = tier.gems > 0 ? std::to_string(tier.gems) + " gems" : std::string();
    if (!tier.stats.empty()) {
      // The plus sign joins two parts only, so a tier with stats and no gems starts directly with
      // the stat count.
      if (!reward.empty()) reward += " + ";
      reward += std::to_string(tier.stats.size()) + (tier.stats.size() == 1 ? " stat" : " stats");
    }
    if (!lines.empty()) lines += TIER_SEPARATOR;
    lines += (mission.highestProgress >= tier.goalPercent ? "✓ " : "· ") + Whole(tier.goalPercent) + "% → " +
             (reward.empty() ? "nothing" : reward);
  }
  return lines;
}

// Without a player the result keeps its defaults: null pointers and scene index -1. Callers must
// therefore test the part they need.
DevToolsMissionsTab::MissionTarget DevToolsMissionsTab::ResolveMissionManager() {
  MissionTarget target;
  target.player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  if (!target.player) return target;
  target.manager = EpisodePlayerDevAccess::Mission(target.player);
  target.chapter = target.player->Chapter();
  // When the player holds no chapter, the registry is asked for the active story's chapter of the
  // same number. That can come back null too.
  if (!target.chapter) {
    target.chapter =
        RemoteEpisodeRegistry::GetOrNull(LibraryRouter::ActiveStoryIdOrEmpty(), target.player->CurrentChapter());
  }
  target.sceneIndex = EpisodePlayerDevAccess::CurrentSceneIndex(target.player);
  return target;
}

// With a manager its answer stands, even a null one, and the save is not asked. The saved mission
// always has an address, so a non-null result does not mean a mission is running: callers must
// test its active flag as well. The pointer leads into live state and should not be kept.
MissionState* DevToolsMissionsTab::CurrentMission() {
  if (MissionManager* manager = ResolveMissionManager().manager) return manager->Current();
  if (auto* save = DependencyResolver::Resolve<UserDataManager>()) return &save->Data().progress.activeMission;
  return nullptr;
}

void DevToolsMissionsTab::RefreshMissions() {
  if (!_missionCard) return;
  const MissionState* mission = CurrentMission();
  const bool active = mission && mission->active;
  _missionEmpty->SetDisplay(!active);
  _missionCard->SetDisplay(active);
  _missionButtons->SetDisplay(active);
  // The hidden labels keep their old texts, which are all rewritten before the card is next of
  // use.
  if (!active) return;

  const std::string name = MissionLoc::Name(mission);
  _missionName->SetText(name.empty() ? "(unnamed mission)" : name);
  _missionId->SetText("id: " + (mission->missionId.empty() ? std::string("—") : mission->missionId) +
                      "   ·   started at " + Whole(mission->startProgress) + "%");
  // Clamped for the bar and the percentage, so a value out of range cannot draw the fill wider
  // than its track. The start and highest values below are shown as they are stored.
  const float percent = std::clamp(mission->currentProgress, MissionState::MIN_PROGRESS, MissionState::MAX_PROGRESS);
  const Color color = ProgressColor(percent);
  _missionBarFill->Item().SetWidthShare(percent / MissionState::MAX_PROGRESS);
  _missionBarFill->SetBackground(color);
  _missionPct->SetText(Whole(percent) + "%");
  _missionPct->SetTextColor(color);
  _missionHighest->SetText("highest " + Whole(mission->highestProgress) + "%");
  _missionTiers->SetText(TierLines(*mission));
}

// Needs the manager: a mission that is displayed only from the save cannot be nudged. The refresh
// afterwards shows the change at once instead of at the next poll.
void DevToolsMissionsTab::NudgeMission(float delta) {
  MissionManager* manager = ResolveMissionManager().manager;
  if (!manager) {
    Log::Warning("{}", NO_MANAGER);
    return;
  }
  manager->DevAddProgress(delta);
  RefreshMissions();
}

// Only reads the mission, so it also works on the saved one when there is no manager. With no
// active mission it returns early and leaves the panel open.
void DevToolsMissionsTab::ShowMissionStartPanel() {
  const MissionState* mission = CurrentMission();
  if (!mission || !mission->active) {
    Log::Warning("[DevTools] No active mission to show.");
    return;
  }
  // Without a UI manager or the popup nothing is shown, but the panel still closes.
  if (UIManager::HasInstance()) {
    if (auto* start = UIManager::Instance().ShowPanel<MissionStartPanel>()) {
      start->Setup(mission->missionId, MissionLoc::Name(mission), mission->currentProgress, mission->icon,
                   mission->rewardTiers);
    }
  }
  _panel.Close();
}

void DevToolsMissionsTab::CompleteMissionNow() {
  // The local target shares ownership of the chapter, which keeps it alive during DevComplete,
  // where only a bare pointer is passed.
  const MissionTarget target = ResolveMissionManager();
  if (!target.manager) {
    Log::Warning("{}", NO_MANAGER);
    return;
  }
  // Asks the manager itself rather than CurrentMission, because the saved mission alone cannot be
  // completed.
  const MissionState* mission = target.manager->Current();
  if (!mission || !mission->active) {
    Log::Warning("[DevTools] No active mission to complete.");
    return;
  }
  target.manager->DevComplete(target.chapter.get(), target.sceneIndex);
  // Completing clears the mission, so the state read above must not be relied on from here; the
  // refresh looks it up again.
  RefreshMissions();
  _panel.Close();
}

}  // namespace lorimend
