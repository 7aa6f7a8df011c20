#pragma once
// Runs the story's missions: a start beat opens one with its name, icon, start percentage and reward tiers,
// progress beats and picked options move it once each, and a complete beat pays every tier the mission reached.
// The mission itself lives in the save, so this object holds nothing but the variable system and may be made
// again at any time. Main thread only; every change is saved at once.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/state/MissionState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class CurrencyManager;
class UserDataManager;
class ZB_VariableSystem;
struct StoryClip;
struct StoryCreatorData;

class MissionManager {
 public:
  // Ledger ids of developer changes start with this, so they never collide with a beat's or an option's.
  static constexpr std::string_view DEV_LEDGER_PREFIX = "dev:";

  // After a mission has started and been saved; OnMissionChanged follows at once.
  static inline Signal<const MissionState&> OnMissionStarted;
  // After a start, every counted change, a completion (with the cleared state), NotifyState and developer changes.
  static inline Signal<const MissionState&> OnMissionChanged;
  // After the payout and before the state is cleared, with the tiers just paid.
  static inline Signal<const MissionState&, const std::vector<MissionRewardTier>&> OnMissionCompleted;

  explicit MissionManager(ZB_VariableSystem* vars);

  // Dispatches a mission beat by its content type.
  void HandleMissionClip(const StoryClip* clip, const StoryCreatorData* chapter, int sceneIndex);
  void StartMission(const StoryClip& clip, const StoryCreatorData* chapter, int sceneIndex);
  // Adds progress once per chapter, scene and ledger id.
  void AddProgress(const StoryCreatorData* chapter, int sceneIndex, std::string_view ledgerId, float delta);
  // Pays the tiers reached by the highest progress and closes the mission.
  void CompleteMission(const StoryCreatorData* chapter, int sceneIndex, std::string_view reason);
  // Raises OnMissionChanged with the saved state, active or not.
  void NotifyState();
  // Takes the active mission's name translations again from this chapter.
  void RefreshLoc(const StoryCreatorData* chapter);
  // The saved state; absent without the save manager or its document.
  MissionState* Current() const { return State(); }

  // ---- Developer commands.
  void DevSetProgress(float target);
  void DevAddProgress(float delta);
  void DevComplete(const StoryCreatorData* chapter, int sceneIndex);

 private:
  static UserDataManager* Udm();
  static CurrencyManager* Currency();
  static MissionState* State();

  Ref<ZB_VariableSystem> _vars;
};

}  // namespace lorimend
