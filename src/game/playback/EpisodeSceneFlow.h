#pragma once
// What the episode player does when a scene ends and when a choice option is picked: the first-time hint panels of
// a scene end, the tap that the end may wait for, the choice of the next scene or chapter, and the option's stats,
// badges and jumps. Main thread only.

#include "engine/core/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

class ZB_EpisodePlayer;
struct ChoiceOption;
struct StoryClip;
struct StoryCreatorData;
struct StoryScene;
struct VarDelta;

class EpisodeSceneFlow {
 public:
  // The wait before a picked option's jump to another scene or chapter.
  static constexpr double JUMP_DELAY_SECONDS = 0.5;
  // After a pick raised a stat, the wait before the progression sound, on unscaled time.
  static constexpr double PROGRESSION_SOUND_DELAY_SECONDS = 1.5;

  explicit EpisodeSceneFlow(ZB_EpisodePlayer& player);

  // The scene's timeline is done: wait for a tap when the scene asks for it, else go on at once.
  void SceneEndGate();
  // Enters the scene that follows the current one, or ends the chapter.
  void GoToNextScene();
  // Applies a picked option: stats, badges, and a jump or the held group's next beat.
  void OnChoicePicked(const StoryClip* choiceClip, const ChoiceOption& option);
  // Runs a held choice continuation.
  void OnNextPressed();
  // Asks the message spawner to bring the dialogue to the bottom, before a continuation that follows a tap.
  void ScrollOnAdvance();

  // True without scene, chapter or scene list, for a jump to another chapter, and when nothing follows the scene.
  static bool IsLastSceneOfChapter(const StoryCreatorData* chapter, const StoryScene* scene);
  // Shows at most one first-time hint panel; whether the one shown blocks.
  bool ShowSceneEndFirstTimePanel();

  // "opt:<beat id>:<index>" when the option is among the beat's options; empty otherwise.
  static std::string AppliedKey(const StoryClip* choiceClip, const ChoiceOption& option);
  // The option's place among the beat's options: the beat's own entry, or a copy that keeps its id and label.
  static std::optional<int> OptionIndex(const StoryClip* choiceClip, const ChoiceOption& option);

 private:
  void StartExternalCounts(const std::vector<VarDelta>& deltas);
  void ApplyConfidenceRule(const StoryClip* choiceClip, const ChoiceOption& option);
  void EnterSceneAt(int32_t index);
  // The step from one scene to another meets a scene already entered within the same frame, with nothing in between
  // that waited: a cycle of empty scenes.
  bool ClosesACycle(int32_t from, int32_t to);
  Task<> JumpToChapter(float chapter, std::string sceneId);
  Task<> JumpToScene(int32_t index);
  Task<> ProgressionSoundLater();

  ZB_EpisodePlayer& _player;
  // The scenes entered one after another within one frame.
  std::vector<int32_t> _chain;
  int64_t _chainFrame = -1;
};

}  // namespace lorimend
