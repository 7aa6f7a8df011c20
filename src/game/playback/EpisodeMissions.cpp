/*
 * Links the player to its mission manager in both directions. Beats and option progress go down to
 * the manager, while the manager's signals come back between Enable and Disable and turn into
 * pop-ups and bar updates. Until EnsureManager has run, beats and progress are dropped without a
 * word, so it has to come before the first of them.
 */
#include "game/playback/EpisodeMissions.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "game/audio/AudioManager.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/missions/MissionLoc.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "story/ChoiceOption.h"
#include "story/StoryClip.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace lorimend {
namespace {

// Option progress smaller than this is none.
constexpr float OPTION_PROGRESS_EPSILON = 1e-4f;

}  // namespace

EpisodeMissions::EpisodeMissions(ZB_EpisodePlayer& player) : _player(player) {}

// Defined here because the header only declares MissionManager, and unique_ptr needs the complete
// type to delete it.
EpisodeMissions::~EpisodeMissions() = default;

void EpisodeMissions::EnsureManager() {
  if (!_manager) _manager = std::make_unique<MissionManager>(_player.variableSystem.Get());
}

// Connections are added to the list, not replaced: a second call without Disable in between would
// answer every mission signal twice.
void EpisodeMissions::Enable() {
  _connections.push_back(MissionManager::OnMissionStarted.Connect([this](const MissionState& s) { OnStarted(s); }));
  _connections.push_back(MissionManager::OnMissionCompleted.Connect(
      [this](const MissionState& s, const std::vector<MissionRewardTier>& paid) { OnCompleted(s, paid); }));
  _connections.push_back(MissionManager::OnMissionChanged.Connect([this](const MissionState& s) { OnChanged(s); }));
  if (_player.missionDisplayer) _player.missionDisplayer->Hide();
}

void EpisodeMissions::Disable() { _connections.clear(); }

void EpisodeMissions::ChapterStarted() {
  EnsureManager();
  _manager->RefreshLoc(_player._episode.get());
  // Comes after RefreshLoc, so that listeners hear of the state once the name has been refreshed.
  _manager->NotifyState();
}

void EpisodeMissions::HandleClip(const StoryClip& clip) {
  if (_manager) _manager->HandleMissionClip(&clip, _player._episode.get(), _player.CurrentSceneIndex());
}

void EpisodeMissions::OptionPicked(const StoryClip* choiceClip, const ChoiceOption& option,
                                   std::string_view appliedKey) {
  if (std::abs(option.missionProgressDelta) <= OPTION_PROGRESS_EPSILON || !_manager) return;
  // With no applied key the choice's id makes the ledger id: a clip "c7" gives "optmission:c7",
  // whichever of its options was picked. The size test above uses the absolute value, so a loss
  // such as -0.5 is passed on as well.
  const std::string key = appliedKey.empty()
                              ? std::string(OPTION_LEDGER_PREFIX) + (choiceClip ? choiceClip->id : std::string())
                              : std::string(appliedKey);
  _manager->AddProgress(_player._episode.get(), _player.CurrentSceneIndex(), key, option.missionProgressDelta);
}

bool EpisodeMissions::DevAddProgress(float delta) {
  if (!_manager) return false;
  const MissionState* state = _manager->Current();
  // False tells the caller that nothing was added, for want of a manager or of an active mission.
  if (!state || !state->active) return false;
  _manager->DevAddProgress(delta);
  return true;
}

void EpisodeMissions::OnStarted(const MissionState& state) {
  if (!UIManager::HasInstance()) return;
  if (auto* panel = UIManager::Instance().ShowPanel<MissionStartPanel>()) {
    panel->Setup(state.missionId, MissionLoc::Name(&state), state.currentProgress, state.icon, state.rewardTiers);
  }
}

void EpisodeMissions::OnCompleted(const MissionState& state, const std::vector<MissionRewardTier>& paid) {
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->StopVoice();
  // Server data may hold any tier sizes; the sum saturates instead of wrapping.
  int64_t gems = 0;
  // Only the tiers paid this time are summed, while the panel also gets the state's full list. Two
  // tiers of 2,000,000,000 make 4,000,000,000, more than a 32-bit int holds, hence the wider sum.
  for (const MissionRewardTier& tier : paid) gems += tier.gems;
  if (!UIManager::HasInstance()) return;
  if (auto* panel = UIManager::Instance().ShowPanel<MissionCompletePanel>()) {
    panel->Setup(MissionLoc::Name(&state), state.highestProgress, SaturatingInt(static_cast<double>(gems)),
                 state.rewardTiers);
  }
}

void EpisodeMissions::OnChanged(const MissionState& state) {
  if (_player.missionDisplayer) _player.missionDisplayer->Refresh(&state);
}

}  // namespace lorimend
