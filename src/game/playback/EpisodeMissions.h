#pragma once
// The episode player's side of the story's missions: it owns the mission manager, hands it mission beats and the
// progress of picked options, and answers its news with the mission pop-ups and the mission bar. Main thread only.

#include "engine/core/Signal.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lorimend {

class MissionManager;
class ZB_EpisodePlayer;
struct ChoiceOption;
struct MissionRewardTier;
struct MissionState;
struct StoryClip;

class EpisodeMissions {
 public:
  // The ledger id of an option's progress when the pick carries no applied key of its own.
  static constexpr std::string_view OPTION_LEDGER_PREFIX = "optmission:";

  explicit EpisodeMissions(ZB_EpisodePlayer& player);
  ~EpisodeMissions();

  // Makes the manager over the player's variable system when there is none yet.
  void EnsureManager();
  void Enable();
  void Disable();
  // At chapter start: the mission's name in this chapter's translations, and its state to every listener.
  void ChapterStarted();
  void HandleClip(const StoryClip& clip);
  // appliedKey is the pick's once-only key, empty when it has none.
  void OptionPicked(const StoryClip* choiceClip, const ChoiceOption& option, std::string_view appliedKey);
  bool DevAddProgress(float delta);
  MissionManager* Manager() const { return _manager.get(); }

 private:
  void OnStarted(const MissionState& state);
  void OnCompleted(const MissionState& state, const std::vector<MissionRewardTier>& paid);
  void OnChanged(const MissionState& state);

  ZB_EpisodePlayer& _player;
  std::unique_ptr<MissionManager> _manager;
  std::vector<ScopedConnection> _connections;
};

}  // namespace lorimend
