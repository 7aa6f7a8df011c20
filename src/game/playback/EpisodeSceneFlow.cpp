/*
 * Carries the reader from one scene to the next, and from a picked option to what follows it. The
 * end of a scene comes in through SceneEndGate, which either goes straight to GoToNextScene or
 * leaves that step with the player's gate until a tap. A pick comes in through OnChoicePicked,
 * which applies its effects once per option key and then jumps to a chapter, jumps to a scene or
 * runs the continuation held in the player's _grpNext. Nearly all state lives in the player; this
 * class keeps just the chain of scenes entered within one frame, which stops endless loops.
 */
#include "game/playback/EpisodeSceneFlow.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ChoicePrice.h"
#include "game/effects/particles/LevelEndFxSequence.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GameData.h"
#include "game/state/save/UserDataManager.h"
#include "game/stats/ConfidenceTracker.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/ChoiceOption.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"
#include "story/StoryVariable.h"
#include "story/VarDelta.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>

namespace lorimend {

namespace {

constexpr std::string_view LOG_WAITING_FOR_TAP =
    "[STUCK][TL] Scene finished → Next button shown — WAITING FOR PLAYER TAP";
constexpr std::string_view LOG_LAST_SCENE = " (this is the chapter's LAST scene — tap leads to the end panel)";
constexpr std::string_view LOG_AUTOMATIC =
    "[STUCK][TL] Scene finished → continuing to the next scene automatically (no pause configured)";

// Matches by address, so the scene must be an element of this chapter's own list; a copy with the
// same id gives -1.
int32_t IndexOf(const StoryCreatorData& chapter, const StoryScene* scene) {
  for (size_t index = 0; index < chapter.scenes.size(); ++index)
    if (&chapter.scenes[index] == scene) return static_cast<int32_t>(index);
  return -1;
}

// With duplicate ids the first scene in the list wins.
int32_t IndexOfId(const StoryCreatorData& chapter, std::string_view id) {
  for (size_t index = 0; index < chapter.scenes.size(); ++index)
    if (chapter.scenes[index].id == id) return static_cast<int32_t>(index);
  return -1;
}

// Empty text counts as blank too. The cast matters because isspace is undefined for negative char
// values, which bytes of non-ASCII names can be.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// What the choice handler took for the pick, in whole points: a badge shows no price that was not paid. A rewarded
// option is paid by its video, never in stats.
std::vector<VarDelta> ChargedVisualCosts(const ChoiceOption& option, const StoryCreatorData* chapter) {
  std::vector<VarDelta> charged;
  if (option.isRv || !chapter) return charged;
  for (const StatCost& cost : ChoicePrice::ChargedStatCosts(option, *chapter)) {
    if (cost.required != 0) charged.push_back({cost.variable->id, static_cast<float>(cost.required)});
  }
  return charged;
}

}  // namespace

EpisodeSceneFlow::EpisodeSceneFlow(ZB_EpisodePlayer& player) : _player(player) {}

// The hint panel comes first because its answer helps decide whether to wait. A chapter's last
// scene waits for a tap even when no pause is configured, so the chapter end never follows on its
// own from here.
void EpisodeSceneFlow::SceneEndGate() {
  _player._apRunning = false;
  const bool blocking = ShowSceneEndFirstTimePanel();
  const bool last = IsLastSceneOfChapter(_player._episode.get(), _player._scene);
  if (!_player.IsSceneEndPauseNeeded && !blocking && !last) {
    Log::Info("{}", LOG_AUTOMATIC);
    ScrollOnAdvance();
    GoToNextScene();
    return;
  }
  if (last) LevelEndFxSequence::PlayActive();
  Log::Info("{}{}", LOG_WAITING_FOR_TAP, last ? LOG_LAST_SCENE : std::string_view());
  _player._gate.RequestAdvance(AdvanceKind::Scene, [this] {
    ScrollOnAdvance();
    GoToNextScene();
  });
}

// The two hints come strictly in order: the voice-over hint is not considered until the auto-play
// one has been shown. With both flags unset, one scene end shows auto-play and a later one
// voice-over. A panel that is missing or inactive leaves its flag unset, so the hint gets another
// chance at a later scene end.
bool EpisodeSceneFlow::ShowSceneEndFirstTimePanel() {
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  if (!save || !save->IsDataReady()) return false;
  FirstTimeFlags& flags = save->Data().firstTime;
  auto canShow = [](const Ref<FtuePanel>& panel, std::string_view field) {
    if (!panel) {
      Log::Warning(
          "[FTUE] {} is not assigned on ZB_EpisodePlayer. Build the first-time panels, place them on the gameplay "
          "canvas and assign them to the player.",
          field);
      return false;
    }
    return panel->GetNode().ActiveInHierarchy();
  };
  // The flag is set and saved before the panel appears, so a session that ends while the panel is
  // open does not show it again.
  auto show = [save](bool& flag, FtuePanel& panel) {
    flag = true;
    save->SaveData();
    panel.Show();
    return panel.IsBlocking();
  };
  if (!flags.autoPlayFtueShown) {
    if (!canShow(_player.autoPlayFtue, "autoPlayFtue")) return false;
    return show(flags.autoPlayFtueShown, *_player.autoPlayFtue);
  }
  if (flags.voiceOverFtueShown || !canShow(_player.voiceOverFtue, "voiceOverFtue")) return false;
  return show(flags.voiceOverFtueShown, *_player.voiceOverFtue);
}

// Follows the same rules as GoToNextScene and must change together with it, or the end effects and
// the forced tap would land on the wrong scene. In a chapter of 5 scenes with no explicit links,
// index 4 is the last. An explicit nextSceneId that the chapter does not contain also counts as
// last.
bool EpisodeSceneFlow::IsLastSceneOfChapter(const StoryCreatorData* chapter, const StoryScene* scene) {
  if (!scene || !chapter || chapter->scenes.empty()) return true;
  if (scene->nextChapterId > 0) return true;
  if (scene->nextSceneId.empty()) {
    const int32_t index = IndexOf(*chapter, scene);
    return index < 0 || index == static_cast<int32_t>(chapter->scenes.size()) - 1;
  }
  return IndexOfId(*chapter, scene->nextSceneId) < 0;
}

void EpisodeSceneFlow::GoToNextScene() {
  _player._apRunning = false;
  const StoryCreatorData* chapter = _player._episode.get();
  const StoryScene* scene = _player._scene;
  if (!scene || !chapter || chapter->scenes.empty()) {
    _player._chapterEnd.ChapterEnd();
    return;
  }
  // With a chapter link, nextSceneId names a scene of that other chapter, so it is passed on
  // instead of being looked up here. Both values are stored before ChapterEnd so that they are in
  // place when it runs.
  if (scene->nextChapterId > 0) {
    _player._pendingNextChapterId = scene->nextChapterId;
    _player._pendingNextChapterScene = scene->nextSceneId;
    _player._chapterEnd.ChapterEnd();
    return;
  }
  // An explicit link decides alone: an unknown id leaves -1 and ends the chapter, with no fallback
  // to the next scene in the list.
  int32_t next = -1;
  if (scene->nextSceneId.empty()) {
    const int32_t index = IndexOf(*chapter, scene);
    if (index >= 0 && index + 1 < static_cast<int32_t>(chapter->scenes.size())) next = index + 1;
  } else {
    next = IndexOfId(*chapter, scene->nextSceneId);
  }
  if (next < 0) {
    _player._chapterEnd.ChapterEnd();
    return;
  }
  if (ClosesACycle(IndexOf(*chapter, scene), next)) {
    Log::Error("[ZB_EpisodePlayer] Scene '{}' comes round again without anything to wait for — ending the chapter.",
               chapter->scenes[static_cast<size_t>(next)].id);
    _chain.clear();
    _player._chapterEnd.ChapterEnd();
    return;
  }
  EnterSceneAt(next);
}

// Records the target when it is new to this frame. For scenes 2 and 3 linking to each other
// without waiting, the step 2 to 3 stores 3, the step back stores 2, and the next step to 3 finds
// it and returns true.
bool EpisodeSceneFlow::ClosesACycle(int32_t from, int32_t to) {
  // Scenes that end as they are entered follow one another inside the same frame; anything that waits lets a frame
  // pass first. So a scene met twice within one frame can only be a loop that would never stop. The scene being left
  // counts only when it was entered within this frame too: one that played its content may well come round again.
  const int64_t frame = FrameTime::FrameCount();
  if (frame != _chainFrame) {
    _chain.clear();
    _chainFrame = frame;
  }
  if (std::find(_chain.begin(), _chain.end(), to) != _chain.end()) return true;
  _chain.push_back(to);
  return false;
}

// The local copy of the chapter pointer keeps the scene reference valid should LoadScene replace
// the player's episode. The range check also covers delayed jumps, whose index was worked out
// before the wait.
void EpisodeSceneFlow::EnterSceneAt(int32_t index) {
  const auto chapter = _player._episode;
  if (!chapter || index < 0 || index >= static_cast<int32_t>(chapter->scenes.size())) return;
  _player.LoadScene(chapter->scenes[static_cast<size_t>(index)]);
}

void EpisodeSceneFlow::ScrollOnAdvance() {
  if (_player.messageSpawner) _player.messageSpawner->RequestScrollToBottom(DialogueScrollReason::UserAdvance);
}

// The continuation is taken out before it runs, so a second press finds nothing and a new
// continuation stored during the call is not wiped.
void EpisodeSceneFlow::OnNextPressed() {
  if (!_player._grpNext) return;
  auto next = std::exchange(_player._grpNext, nullptr);
  ScrollOnAdvance();
  next();
}

// Identity is tried first because two options may share id and label; the fallback by value would
// then return the earlier one.
std::optional<int> EpisodeSceneFlow::OptionIndex(const StoryClip* choiceClip, const ChoiceOption& option) {
  if (!choiceClip) return std::nullopt;
  const auto& options = choiceClip->options;
  // The pick hands back the beat's own option, or a copy of it that keeps its id and label.
  auto found = std::find_if(options.begin(), options.end(),
                            [&](const ChoiceOption& candidate) { return &candidate == &option; });
  if (found == options.end()) {
    found = std::find_if(options.begin(), options.end(), [&](const ChoiceOption& candidate) {
      return candidate.id == option.id && candidate.label == option.label;
    });
  }
  if (found == options.end()) return std::nullopt;
  return static_cast<int>(found - options.begin());
}

std::string EpisodeSceneFlow::AppliedKey(const StoryClip* choiceClip, const ChoiceOption& option) {
  const std::optional<int> index = OptionIndex(choiceClip, option);
  return index ? ZB_VariableSystem::OptionClipId(choiceClip->id, *index) : std::string();
}

// The first-time test must precede ApplyChanges, which is given the same key. An option without a
// key counts as first time on every pick. Counts start before the stats change so that displays
// begin from the old value. A chapter jump outranks a scene jump, and an option with neither, or
// with an unknown scene id, runs the held continuation.
void EpisodeSceneFlow::OnChoicePicked(const StoryClip* choiceClip, const ChoiceOption& option) {
  ScrollOnAdvance();
  const std::string key = AppliedKey(choiceClip, option);
  ZB_VariableSystem* variables = _player.variableSystem.Get();
  const bool firstTime = key.empty() || !variables || !variables->IsClipAlreadyApplied(key);
  if (firstTime) StartExternalCounts(option.varDeltas);
  if (variables && _player._episode) variables->ApplyChanges(option.varDeltas, *_player._episode, key);
  if (firstTime && variables) {
    variables->EnqueueVisualCosts(ChargedVisualCosts(option, _player._episode.get()));
    variables->EnqueueVisualOutcomes(option.varDeltas);
  }
  _player._missions.OptionPicked(choiceClip, option, key);
  if (firstTime) ApplyConfidenceRule(choiceClip, option);

  if (option.toChapterId > 0) {
    AnalyticsLocal::ForkChoicePicked(_player._currentEpisode, option.toChapterId, option.isRv);
    // A current scene index below zero is stored as 0. The origin is saved only outside a branch,
    // so a fork inside a branch keeps the first point of departure.
    const int32_t sceneIndex = std::max(0, _player.CurrentSceneIndex());
    if (auto* save = DependencyResolver::Resolve<UserDataManager>(); save && !save->IsInBranch())
      save->SaveBranchOrigin(_player._currentEpisode, sceneIndex);
    std::ignore = _player._sceneRoutines.Run(JumpToChapter(option.toChapterId, option.toSceneId));
    return;
  }
  const int32_t target =
      option.toSceneId.empty() || !_player._episode ? -1 : IndexOfId(*_player._episode, option.toSceneId);
  if (target >= 0) {
    std::ignore = _player._sceneRoutines.Run(JumpToScene(target));
    return;
  }
  if (_player._grpNext) std::exchange(_player._grpNext, nullptr)();
}

// Confidence moves once for a pick, as the stats do: a chapter played again leaves it where it is. Picks drive the
// tracker in play so that the sample story's confidence rules (keyed "EP<chapter>", entry = choice number x 100 +
// option number) move the meter as the reader chooses.
void EpisodeSceneFlow::ApplyConfidenceRule(const StoryClip* choiceClip, const ChoiceOption& option) {
  auto* tracker = DependencyResolver::Resolve<ConfidenceTracker>();
  const std::optional<int> index = OptionIndex(choiceClip, option);
  if (tracker && index && _player._episode) tracker->ApplyChoice(*_player._episode, *choiceClip, *index);
}

// Handles rises only. Deltas of +2, -1 and 0 start at most one count and one sound; several rises
// still share a single sound. The sound does not depend on a display: a raised stat without one is
// heard all the same.
void EpisodeSceneFlow::StartExternalCounts(const std::vector<VarDelta>& deltas) {
  const StoryCreatorData* chapter = _player._episode.get();
  if (deltas.empty() || !chapter) return;
  bool anyRaised = false;
  for (const VarDelta& delta : deltas) {
    if (delta.delta <= 0) continue;
    anyRaised = true;
    const StoryVariable* variable = chapter->GetVariable(delta.varId);
    if (!variable || IsBlank(variable->name)) continue;
    ZB_VariableDisplay* display = ZB_VariableDisplay::FindByStat(variable->name);
    // A display that is already externally driven is left alone, so its running count does not
    // restart.
    if (display && !display->IsExternallyDriven()) display->BeginExternalCount(display->DisplayedValue());
  }
  if (anyRaised) std::ignore = _player.Run(ProgressionSoundLater());
}

// The audio manager is looked up after the wait, so no pointer to it is held while the task is
// suspended.
Task<> EpisodeSceneFlow::ProgressionSoundLater() {
  co_await RealSeconds(PROGRESSION_SOUND_DELAY_SECONDS);
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayProgressionSound(1, HapticCue::None);
}

Task<> EpisodeSceneFlow::JumpToScene(int32_t index) {
  co_await Seconds(JUMP_DELAY_SECONDS);
  EnterSceneAt(index);
}

// The scene id is taken by value because the task outlives the option it came from. The pending
// branch fields are set before loading starts, so the load already finds them.
Task<> EpisodeSceneFlow::JumpToChapter(float chapter, std::string sceneId) {
  co_await Seconds(JUMP_DELAY_SECONDS);
  _player._pendingBranchSceneId = sceneId;
  _player._pendingBranchIgnoreResume = true;
  // A jump whose chapter does not load must not leave the reader before an empty screen: it waits for the
  // network and tries again, as a resume does.
  if (!co_await _player.TryLoadAndStart(chapter)) _player._resume.EnterPendingResume(chapter, false);
}

}  // namespace lorimend
