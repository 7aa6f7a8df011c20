/*
 * Turns mission beats into changes of the one mission state kept in the save data. A start fills
 * that state, a progress beat appends a ledger entry and has the totals recomputed, and a
 * completion pays the reached tiers and clears it. The state is fetched anew on each call, and
 * nothing happens while the save data is not ready. Starts, progress changes and completions are
 * saved before OnMissionChanged goes out. The developer commands use the same ledger and the same
 * payout.
 */
#include "game/missions/MissionManager.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/missions/MissionLoc.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

namespace lorimend {
namespace {

// Changes smaller than this are rounding noise, not progress.
constexpr float PROGRESS_EPSILON = 1e-4f;
// Developer changes belong to no chapter or scene.
constexpr float DEV_CHAPTER_ID = -1;
constexpr int DEV_SCENE_INDEX = -1;
constexpr size_t DEV_ID_DIGITS = 32;
constexpr float PROGRESSION_VOLUME = 1;

// The type's name as chapters write it; a number outside the known types is written as the number.
std::string TypeName(ContentType type) {
  switch (type) {
    case ContentType::Dialogue:
      return "Dialogue";
    case ContentType::Narration:
      return "Narration";
    case ContentType::Choice:
      return "Choice";
    case ContentType::AutoStat:
      return "AutoStat";
    case ContentType::Pause:
      return "Pause";
    case ContentType::SFX:
      return "SFX";
    case ContentType::MissionStart:
      return "MissionStart";
    case ContentType::MissionProgress:
      return "MissionProgress";
    case ContentType::MissionComplete:
      return "MissionComplete";
    case ContentType::MissionReward:
      return "MissionReward";
  }
  return std::to_string(static_cast<int32_t>(type));
}

// Calls without a chapter share the id 0, so the ledger still tells them apart by scene and ledger
// id.
float ChapterIdOf(const StoryCreatorData* chapter) { return chapter ? chapter->chapterId : 0; }

void Save(UserDataManager& udm) { udm.SaveData(); }

// Handlers run inside the manager's call; one that fails must not leave a paid mission open or a change unsaved.
template <typename Event, typename... Args>
void Raise(std::string_view event, const Event& signal, const Args&... args) {
  try {
    signal(args...);
  } catch (const std::exception& failure) {
    Log::Error("[Mission] A handler of {} failed: {}", event, failure.what());
  }
}

}  // namespace

MissionManager::MissionManager(ZB_VariableSystem* vars) : _vars(vars) {}

UserDataManager* MissionManager::Udm() { return DependencyResolver::Resolve<UserDataManager>(); }

CurrencyManager* MissionManager::Currency() { return DependencyResolver::Resolve<CurrencyManager>(); }

// The pointer leads into the save data itself, so a write through it changes what the next save
// stores. Callers must check for null.
MissionState* MissionManager::State() {
  UserDataManager* udm = Udm();
  if (!udm || !udm->IsDataReady()) return nullptr;
  return &udm->Data().progress.activeMission;
}

void MissionManager::HandleMissionClip(const StoryClip* clip, const StoryCreatorData* chapter, int sceneIndex) {
  if (!clip) return;
  Log::Info("{}", FormatText("[Mission] HandleMissionClip — type={0} id='{1}' name='{2}' scene={3}.",
                             {TypeName(clip->contentType), clip->missionId, clip->missionName, sceneIndex}));
  switch (clip->contentType) {
    case ContentType::MissionStart:
      StartMission(*clip, chapter, sceneIndex);
      return;
    case ContentType::MissionProgress:
      // The clip's own id serves as the ledger id, so playing the same beat again in the same
      // chapter and scene counts once.
      AddProgress(chapter, sceneIndex, clip->id, clip->missionProgressAmount);
      return;
    case ContentType::MissionComplete:
      CompleteMission(chapter, sceneIndex, "Complete clip");
      return;
    default:
      return;
  }
}

void MissionManager::StartMission(const StoryClip& clip, const StoryCreatorData* chapter, int sceneIndex) {
  UserDataManager* udm = Udm();
  const bool dataReady = udm && udm->IsDataReady();
  if (!dataReady) {
    Log::Warning("{}", FormatText("[Mission] StartMission ABORT — data not ready (udm={0} data={1} progress={2}). "
                                  "Mission '{3}' will NOT start.",
                                  {udm != nullptr, dataReady, dataReady, clip.missionId}));
    return;
  }
  MissionState& state = udm->Data().progress.activeMission;
  // A second start, or the same beat played again, leaves the running mission and its ledger as
  // they are.
  if (state.active) {
    Log::Info("[Mission] Start ignored — a mission is already active: '{}'.", state.missionId);
    return;
  }

  state.Clear();
  state.active = true;
  state.missionId = clip.missionId;
  state.missionName = clip.missionName;
  MissionLoc::Capture(&state, clip.id, chapter);
  state.icon = clip.missionIcon;
  const float start = std::clamp(clip.missionStartProgress, MissionState::MIN_PROGRESS, MissionState::MAX_PROGRESS);
  // All three begin equal, so a tier at or below the start already counts as reached: a mission
  // started at 20 and completed without progress pays a tier with goal 20.
  state.startProgress = state.currentProgress = state.highestProgress = start;

  for (const MissionRewardBracket& bracket : clip.missionRewardBrackets) {
    MissionRewardTier tier{.goalPercent = bracket.goalPercent, .gems = bracket.gems, .stats = {}};
    for (const VarDelta& reward : bracket.statRewards) {
      // Ids cannot be turned into names without a chapter, so the tier keeps its goal and gems but
      // gets no stats.
      if (!chapter) break;
      // Stat rewards are paid by name, which the variable system knows the stats by.
      auto variable = std::ranges::find(chapter->variables, reward.varId, &StoryVariable::id);
      // An unknown or nameless variable drops only its own reward; the tier's other stats are
      // still added.
      if (variable == chapter->variables.end() || variable->name.empty()) continue;
      tier.stats.push_back(NamedFloat{variable->name, reward.delta});
    }
    state.rewardTiers.push_back(std::move(tier));
  }
  state.rewardTableSet = !state.rewardTiers.empty();
  Save(*udm);

  Log::Info("{}", FormatText("[Mission] Started '{0}' ({1}) at {2:0}% — {3} reward tier(s).",
                             {state.missionId, state.missionName, start, state.rewardTiers.size()}));
  AnalyticsLocal::MissionStarted(state.missionId, ChapterIdOf(chapter), sceneIndex);
  Raise("OnMissionStarted", OnMissionStarted, state);
  Raise("OnMissionChanged", OnMissionChanged, state);
}

void MissionManager::AddProgress(const StoryCreatorData* chapter, int sceneIndex, std::string_view ledgerId,
                                 float delta) {
  UserDataManager* udm = Udm();
  MissionState* state = State();
  if (!udm || !state) return;
  if (!state->active) {
    Log::Info("[Mission] Progress no-op — no active mission.");
    return;
  }
  // Tested before anything is recorded, so a zero change does not use up its ledger id.
  if (std::abs(delta) < PROGRESS_EPSILON) return;
  const float chapterId = ChapterIdOf(chapter);
  // The amount is no part of the key: a beat already counted stays counted once, even if its delta
  // has changed since.
  if (state->HasEntry(chapterId, sceneIndex, ledgerId)) return;

  // The delta is recorded as it came, not cut to the range, so the sum of the ledger may pass 100.
  // DevSetProgress allows for that.
  state->ledger.push_back(MissionLedgerEntry{chapterId, sceneIndex, std::string(ledgerId), delta});
  state->Recompute();
  Save(*udm);

  Log::Info("{}", FormatText("[Mission] {0}{1:0}% → {2:0}% (highest {3:0}%).",
                             {delta >= 0 ? "+" : "", delta, state->currentProgress, state->highestProgress}));
  AnalyticsLocal::MissionProgress(state->missionId, chapterId, sceneIndex, RoundToInt(delta),
                                  RoundToInt(state->currentProgress));
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) {
    audio->PlayProgressionSound(PROGRESSION_VOLUME, HapticCue::None);
  }
  Raise("OnMissionChanged", OnMissionChanged, *state);
}

void MissionManager::CompleteMission(const StoryCreatorData* chapter, int sceneIndex, std::string_view reason) {
  UserDataManager* udm = Udm();
  MissionState* state = State();
  // An inactive mission ends here, which keeps a repeated complete beat from paying twice.
  if (!udm || !state || !state->active) return;

  // The payout and the closed mission reach the store in one write: a kill in between would otherwise find the
  // mission still open and pay it again at the next launch.
  {
    // Held until the end of the block, so it spans the payout, the handlers and the Save after
    // Clear. It must stay declared before the first payment.
    const UserDataManager::SaveHold hold(*udm);
    // Paid on the best the mission reached, so progress that fell back again costs the player nothing.
    const float reached = state->highestProgress;
    std::vector<MissionRewardTier> paid;
    int64_t totalGems = 0;
    CurrencyManager* currency = Currency();
    for (const MissionRewardTier& tier : state->rewardTiers) {
      // Each reached tier pays, not just the highest, and their order does not matter: with goals
      // 30, 60 and 100 and a best of 70, the first two pay and the third is passed over.
      if (tier.goalPercent > reached) continue;
      if (tier.gems > 0) {
        if (currency) currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(tier.gems));
        totalGems += tier.gems;
      }
      if (_vars) {
        for (const NamedFloat& stat : tier.stats) {
          if (stat.key.empty() || std::abs(stat.value) <= PROGRESS_EPSILON) continue;
          // Stats are paid in whole numbers, so a reward of 2.6 adds 3.
          _vars->Add(stat.key, RoundToInt(stat.value));
        }
      }
      paid.push_back(tier);
    }

    Log::Info("{}", FormatText("[Mission] Complete ({0}) — highest {1:0}% → paid {2} tier(s), {3} gems total.",
                               {reason, reached, paid.size(), totalGems}));
    // Analytics and the completion handlers come before Clear because they read the mission's id
    // and details from the state.
    AnalyticsLocal::MissionCompleted(state->missionId, ChapterIdOf(chapter), sceneIndex, RoundToInt(reached));
    Raise("OnMissionCompleted", OnMissionCompleted, *state, paid);

    state->Clear();
    Save(*udm);
  }
  Raise("OnMissionChanged", OnMissionChanged, *state);
}

void MissionManager::NotifyState() {
  if (MissionState* state = State()) Raise("OnMissionChanged", OnMissionChanged, *state);
}

// State() may be null here; MissionLoc::Refresh checks for it.
void MissionManager::RefreshLoc(const StoryCreatorData* chapter) { MissionLoc::Refresh(State(), chapter); }

void MissionManager::DevSetProgress(float target) {
  UserDataManager* udm = Udm();
  MissionState* state = State();
  if (!udm || !state || !state->active) return;
  // The distance is measured from the unclamped ledger sum, not from currentProgress. With a start
  // of 80 and an entry of 30 the sum is 110, so a target of 50 needs a change of -60; measured
  // from 100 it would be -50 and leave the sum at 60.
  float fromLedger = state->startProgress;
  for (const MissionLedgerEntry& entry : state->ledger) fromLedger += entry.delta;
  const float diff = std::clamp(target, MissionState::MIN_PROGRESS, MissionState::MAX_PROGRESS) - fromLedger;
  if (std::abs(diff) < PROGRESS_EPSILON) return;

  // Added without the HasEntry check that AddProgress makes, and under a new id, so repeated
  // developer changes all count.
  state->ledger.push_back(MissionLedgerEntry{DEV_CHAPTER_ID, DEV_SCENE_INDEX,
                                             std::string(DEV_LEDGER_PREFIX) + NewStoryId(DEV_ID_DIGITS), diff});
  state->Recompute();
  // A developer may take the best value back down, to try a tier again.
  if (diff < 0) state->highestProgress = state->currentProgress;
  Save(*udm);
  Log::Info("{}", FormatText("[Mission][Dev] progress → {0:0}% (highest {1:0}%).",
                             {state->currentProgress, state->highestProgress}));
  Raise("OnMissionChanged", OnMissionChanged, *state);
}

void MissionManager::DevAddProgress(float delta) {
  // The sum is only a target, which DevSetProgress clamps: 90 plus 20 asks for 100.
  if (MissionState* state = State(); state && state->active) DevSetProgress(state->currentProgress + delta);
}

void MissionManager::DevComplete(const StoryCreatorData* chapter, int sceneIndex) {
  // Takes the same path as a complete beat, so it really pays gems and stats and closes the saved
  // mission.
  CompleteMission(chapter, sceneIndex, "Dev tools");
}

}  // namespace lorimend
