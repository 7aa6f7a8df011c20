#pragma once
// The developer panel's Missions tab: the active mission with its progress, highest progress and reward tiers, and
// controls that nudge its progress, re-open its start popup and complete it at once, all through the real mission
// manager, so that the HUD, the save and the payout react as in play. Refreshed when shown, on the open panel's
// poll and after each change. Main thread only.

#include "devtools/panel/DevToolsTab.h"
#include "devtools/ui/DevElement.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace lorimend {

class DevToolsPanel;
class MissionManager;
class ZB_EpisodePlayer;
struct MissionState;
struct StoryCreatorData;

class DevToolsMissionsTab final : public DevToolsTab {
 public:
  static constexpr float BAR_HEIGHT = 18;
  static constexpr float WARNING_PERCENT = 50;
  static constexpr float DONE_PERCENT = 100;

  // What the mission commands act on, each part absent when the game has none.
  struct MissionTarget {
    MissionManager* manager = nullptr;
    ZB_EpisodePlayer* player = nullptr;
    std::shared_ptr<const StoryCreatorData> chapter;
    int sceneIndex = -1;
  };

  explicit DevToolsMissionsTab(DevToolsPanel& panel) : _panel(panel) {}

  DevElement& Build(DevElement& content) override;
  void Refresh() override { RefreshMissions(); }
  void Poll() override { RefreshMissions(); }

  // The colour of a progress: the unrounded value decides, so 49.6 % reads "50%" in the colour of less than half.
  static Color ProgressColor(float percent);
  // "✓ 50% → 3 gems + 2 stats", one line a tier, joined by five spaces.
  static std::string TierLines(const MissionState& mission);

  static MissionTarget ResolveMissionManager();
  // The mission manager's mission, else the saved one; null without either.
  static MissionState* CurrentMission();
  void RefreshMissions();
  void NudgeMission(float delta);
  void ShowMissionStartPanel();
  void CompleteMissionNow();

 private:
  void AddNudge(DevElement& row, float delta);

  DevToolsPanel& _panel;
  Ref<DevElement> _missionCard;
  Ref<DevElement> _missionButtons;
  Ref<DevElement> _missionName;
  Ref<DevElement> _missionId;
  Ref<DevElement> _missionPct;
  Ref<DevElement> _missionHighest;
  Ref<DevElement> _missionTiers;
  Ref<DevElement> _missionEmpty;
  Ref<DevElement> _missionBarFill;
};

}  // namespace lorimend
