#pragma once
// The one component of the game scene that plays the active story: it decides where the player resumes, makes sure
// that chapter is loaded, starts it, and runs its scenes, video segments and beats against a master clock. Its jobs
// are split among collaborators that reach its playback state as friends: the start decision (EpisodeResume), the
// master clock and beat release (EpisodeClock), the stall watch (EpisodeStallDiagnostics), and the advance gate, the
// scene flow, the chapter end and the hint hands. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/playback/EpisodeAdvanceGate.h"
#include "game/playback/EpisodeChapterEnd.h"
#include "game/playback/EpisodeClock.h"
#include "game/playback/EpisodeHints.h"
#include "game/playback/EpisodeMissions.h"
#include "game/playback/EpisodeResume.h"
#include "game/playback/EpisodeSceneFlow.h"
#include "game/playback/EpisodeStallDiagnostics.h"
#include "story/StoryClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

class AudioSource;
class AutoPlayController;
class Button;
class CanvasGroup;
class FtuePanel;
class HandTutorialAnimationChoice;
class MissionDisplayerPanel;
class NextButton;
class Node;
class ZB_ChoiceHandler;
class ZB_MessageSpawner;
class ZB_VariableSystem;
class ZB_VideoController;
struct ChoiceOption;
struct StoryCreatorData;
struct StoryScene;
struct VideoPlayOptions;
struct VideoSegment;

class ZB_EpisodePlayer final : public Component {
 public:
  // One beat of the current scene, in segment order then beat order. Both pointers point into the loaded chapter,
  // which the player keeps alive while the scene plays.
  struct ClipPlaybackData {
    const StoryClip* clip = nullptr;
    ContentType type = ContentType::Dialogue;
    const VideoSegment* segment = nullptr;
  };

  // The player's news, each with the chapter number: a chapter has entered its first scene, a segment's video is on
  // screen (or its no-video clock took its first step), a chapter ended.
  static inline Signal<float> OnEpisodeStarted;
  static inline Signal<float> OnVideoPlaying;
  static inline Signal<float> OnEpisodeEnded;

  // Position of the clock inside a segment's end, so a video's last frame never races the clamp.
  static constexpr float MasterTimeClampEpsilon = 0.05f;

  // ---- Authored in the scene; every one may be missing and each use is guarded.
  Ref<ZB_MessageSpawner> messageSpawner;
  Ref<ZB_ChoiceHandler> choiceHandler;
  Ref<ZB_VideoController> videoController;
  Ref<ZB_VariableSystem> variableSystem;
  Ref<NextButton> nextButton;
  Ref<AutoPlayController> autoPlayController;
  Ref<Node> handTutorial;
  Ref<Node> handTutorialAutoPlay;
  Ref<HandTutorialAnimationChoice> choiceHand;
  // Every scene end waits for a tap.
  bool IsSceneEndPauseNeeded = true;
  Ref<FtuePanel> autoPlayFtue;
  Ref<FtuePanel> voiceOverFtue;
  Ref<CanvasGroup> chapterEndContinueGroup;
  Ref<Button> chapterEndContinueButton;
  Ref<MissionDisplayerPanel> missionDisplayer;
  Ref<AudioSource> sfxSource;

  ZB_EpisodePlayer();
  ~ZB_EpisodePlayer() override;

  // ---- Queries.
  float CurrentChapter() const { return _currentEpisode; }
  // The loaded chapter being played; null before one is loaded.
  const std::shared_ptr<StoryCreatorData>& Chapter() const { return _episode; }
  float PendingNextChapterId() const { return _pendingNextChapterId; }
  const std::string& PendingNextChapterScene() const { return _pendingNextChapterScene; }
  bool IsChoiceActive() const { return static_cast<bool>(_grpNext); }
  // The dialogue or narration beat last put on screen for reading; null while a pause beat waits.
  const StoryClip* CurrentBeatClip() const { return _currentBeatClip; }
  std::string CurrentBeatDisplayText() const;
  // -1 without a chapter or a current scene.
  int CurrentSceneIndex() const;
  std::string CurrentSceneName() const;
  bool IsWaitingForInternet() const { return _resume.IsPending(); }

  // ---- Playback.
  // The start decision, unless the game start's own is still running: that one then plays, and the chapter does not
  // start twice.
  void BeginActiveStoryPlayback();
  // Loads and starts a chapter at its saved or first scene.
  void PlayEpisode(float number);
  // A branch jump: loads and starts a chapter at a scene (empty: its first), without consulting the save.
  void PlayEpisode(float number, std::string startSceneId);
  void RestorePendingNextChapter(float chapterId, std::string sceneId);
  // Starts the chapter numbered CurrentChapter() whose data the chapter registry holds.
  void StartEpisode();

  // ---- Advancing.
  void ApplyAdvanceMode();
  void FireAdvance();
  void OnChoicePicked(const StoryClip& choiceClip, const ChoiceOption& option);
  void OnNextPressed();
  void FastForwardCurrentBeat();
  void ResumeAutoPlayIfWaiting();

  void FlushActivePlayTime();
  std::string BuildStuckSnapshot() const;

  // ---- Hints and shortcuts.
  void ShowHand();
  void HideHand();
  // Opens the settings panel, unless a blocking first-time hint is waiting for its own control.
  void OpenSettingPanel();
  // The shop at its top, at its diamonds, at its tickets.
  void OpenShop();
  void OpenShopGems();
  void OpenShopTickets();
  // Toggles the developer panel of the loaded scenes; without one it logs a warning.
  void OpenDebugPanel();
  // Filled by the developer tools: finds their panel in the loaded scenes, inactive ones included, and toggles it;
  // false when there is none.
  static inline std::function<bool()> developerPanelToggle;

  // ---- Missions.
  // Moves the active mission's progress for the developer tools; false without an active mission.
  bool DevAddMissionProgress(float delta);
  // Null before the player is created.
  MissionManager* Mission() const { return _missions.Manager(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPause(bool paused) override;

 private:
  friend class EpisodeResume;
  friend class EpisodeClock;
  friend class EpisodeStallDiagnostics;
  friend class EpisodeAdvanceGate;
  friend class EpisodeSceneFlow;
  friend class EpisodeChapterEnd;
  friend class EpisodeHints;
  friend class EpisodeMissions;
  friend class EpisodePlayerDevAccess;

  // What one start of a segment is: its callbacks compare their serial with the current one, so the callbacks of an
  // earlier start of the same or another segment do nothing.
  struct SegmentStart {
    const VideoSegment* segment = nullptr;
    uint64_t serial = 0;
    bool loop = false;
    float loopTrimIn = -1;
    float loopTrimOut = -1;
  };

  // ---- Chapter start, scenes and segments.
  // Loads the chapter unless it is registered and starts it; hides the fetching panel when the load fails.
  Task<bool> TryLoadAndStart(float chapter);
  Task<bool> EnsureChapterLoaded(float chapter);
  // Enters the scene; a choice still waiting for its pick is taken off the screen first.
  void LoadScene(const StoryScene& scene);
  void ClearLiveChoice();
  void PlaySegment(const VideoSegment& segment);
  void StartSegmentVideo(SegmentStart start);
  // The picture a segment that waits for its start tap opens on, once its video is at hand.
  Task<> ShowSegmentStill(SegmentStart start);
  void StopAllRuntimeState();
  void ApplySceneMusic(const StoryScene& scene);
  // A chapter asked for on purpose (the chapter-end panel's next chapter, a branch jump).
  Task<> PlayChapter(float number, bool branchJump);
  VideoPlayOptions PlayOptionsFor(const SegmentStart& start);
  Task<> CloudSegment(SegmentStart start, std::string storyId, float chapterId, std::string videoFileName);
  Task<> NoVideoClock(SegmentStart start);
  void StartNoVideoClock(SegmentStart start);
  // The segment start is still the current one.
  bool IsCurrent(const SegmentStart& start) const;
  void OnSegmentPlaying(const SegmentStart& start);
  void OnSegmentEnded(const SegmentStart& start);
  void ShowFetchingPanel();
  void HideFetchingPanel();
  // The loading overlay goes where no video will play soon.
  void EndLoadingOverlay();
  // The position of the scene in the chapter's list; -1 when absent.
  int SceneIndexOf(const StoryScene* scene) const;
  float MasterTimeClamp(const VideoSegment& segment) const;

  // ---- Chapter state.
  float _currentEpisode = 1;
  float _pendingNextChapterId = 0;
  std::string _pendingNextChapterScene;
  std::shared_ptr<StoryCreatorData> _episode;

  // ---- Playback state.
  const StoryScene* _scene = nullptr;
  const VideoSegment* _activeSegment = nullptr;
  float _masterTime = 0;
  std::vector<ClipPlaybackData> _clips;
  int _apIdx = 0;
  bool _apRunning = false;
  bool _apPaused = false;
  bool _gamePaused = false;
  bool _isFadingOut = false;
  // From a segment's start until its video plays: its beats wait, so none is released over a picture not yet shown.
  bool _segmentStarting = false;
  std::function<void()> _grpNext;
  int _stepIdx = 0;
  const StoryClip* _currentBeatClip = nullptr;
  std::function<void()> _deferredEndCb;
  const VideoSegment* _deferredEndSeg = nullptr;
  std::optional<std::string> _pendingBranchSceneId;
  bool _pendingBranchIgnoreResume = false;
  bool _episodeEnded = false;
  uint64_t _segmentSerial = 0;

  std::vector<ScopedConnection> _enabledConnections;
  // The routines of the current scene (segment downloads, no-video clocks, a picked option's delayed jump); every scene
  // entry stops them, while the start decision, running on the player itself, goes on.
  Object _sceneRoutines;
  TaskHandle _segmentStill;

  // ---- Collaborators.
  EpisodeResume _resume;
  EpisodeClock _clock;
  EpisodeStallDiagnostics _stall;
  EpisodeAdvanceGate _gate;
  EpisodeSceneFlow _sceneFlow;
  EpisodeChapterEnd _chapterEnd;
  EpisodeHints _hints;
  EpisodeMissions _missions;
};

}  // namespace lorimend
