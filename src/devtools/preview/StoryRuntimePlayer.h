#pragma once
// The authoring preview: plays one chapter scene by scene on a screen of its own, so that an author can watch its
// videos, lines, choices and stat changes without the game around it. It shares only the story model with the
// episode player: no save, currencies, costs, missions, downloads, translations or analytics, and it writes nothing.
//
// It sits on a node that also carries a video player and an audio source. Loop and Pause scenes play in beat-group
// mode (groups of pausing beats hold the video while they type and wait for Next or a choice; automatic lines run as
// timed subtitles with their voice; stat and sound beats fire by time); Subtitle scenes show the line whose window
// holds the video time and move on at the video's last frame. Times are on the scene's timeline: the segment's start
// plus the video's time past its in-point.

#include "devtools/preview/PreviewBeats.h"
#include "devtools/preview/PreviewCanvas.h"
#include "devtools/preview/PreviewStatBars.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "story/StoryCreatorData.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lorimend {

class AudioSource;
class VideoPlayer;

class StoryRuntimePlayer : public Component {
 public:
  static constexpr float RELEASE_LEAD = 0.12f;
  static constexpr float NEXT_FILL_DURATION = 0.8f;
  static constexpr float MIN_PLAYBACK_SPEED = 0.01f;

  // The chapter to preview; set before the node wakes. Read, never changed.
  std::shared_ptr<const StoryCreatorData> storyData;

  // ---- Authoring controls; each does nothing without a chapter.
  // Starts the scene at the current index again from its beginning.
  void Play();
  void Pause();
  void Stop();
  // An index outside the scene list is ignored.
  void JumpToScene(int index);
  int GetCurrentSceneIndex() const { return _currentSceneIndex; }
  // 0 for an id the chapter does not have.
  float GetVariable(const std::string& varId) const;
  bool IsPlaying() const { return _beatActive; }

  // ---- The screen's handlers.
  void OnNextPressed();
  void OnChoicePicked(int optionIndex);

  // The built screen and stat row; none without a chapter.
  PreviewCanvas* Canvas() const { return _canvas.get(); }
  PreviewStatBars* StatBars() const { return _statBars.get(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // ---- Scenes and segments (StoryRuntimePlayer.cpp)
  void InitializeVariables();
  void ApplyVarDelta(const std::string& varId, float delta);
  void ApplyVarDeltas(const std::vector<VarDelta>& deltas);
  void StartBeatPreview(int sceneIndex);
  void ResetBeatState();
  void StopBeatPreview();
  void GoNextScene();
  void LoadSegmentVideo(const VideoSegment& segment);
  void AdvanceToNextSegment();
  void SkipLoopSegmentToEnd();
  void OnVideoLoopPoint();
  void OnVideoEnded();
  void ReleaseHold();
  Task<> FadeIn(float duration);
  void PlayVoice(const StoryClip& clip);
  void StopVoice();
  void ReleaseVideoRenderTexture();
  void RestoreVideo();
  const StoryScene* CurrentScene() const;
  bool IsBeatGroupScene() const;
  bool InLoopSegment() const { return _currentSegment && _currentSegment->isLoop; }
  // Built when created with a chapter; the controls and the scenes need the screen.
  bool Built() const { return _canvas != nullptr; }
  // The scene time the video shows.
  float SceneTime() const;

  // ---- Beats (StoryRuntimePlayerBeats.cpp)
  void UpdatePauseMode(float delta);
  void UpdateAutoLine(float time, float delta);
  void FireTimedBeats(float time);
  void ReleaseDueGroup(float time);
  void TypeHeldBeat(float delta);
  void FillNext(float delta);
  void UpdateSubtitleMode();
  void ShowPauseModeBeat();
  void OnNextPressedPause();
  // The group's next beat shows, or the group ends.
  void StepToNextBeat();
  void EndGroup();
  void ForgetAutoLine();
  void ShowSpeaker(const StoryClip& clip);
  void ApplyAutoStat(const StoryClip& clip);
  bool GroupsRemain() const { return _groupIdx < static_cast<int>(_groups.size()); }
  // A group still to come due within the current segment, before the next segment's start.
  bool SegmentGroupsRemain() const;
  const RuntimeBeat* HeldBeat() const;

  Ref<VideoPlayer> _videoPlayer;
  Ref<AudioSource> _audioSource;
  Ref<AudioSource> _voiceSource;
  std::unique_ptr<PreviewCanvas> _canvas;
  std::unique_ptr<PreviewStatBars> _statBars;
  ScopedConnection _endOfClip;
  TaskHandle _fade;
  bool _enabledOnce = false;

  std::vector<RuntimeBeat> _beats;
  bool _beatActive = false;
  std::string _typedText;
  int _typeCharIdx = 0;
  float _typeTimer = 0;
  float _typeSpeed = PreviewBeats::DEFAULT_TYPE_SPEED;
  bool _typeDone = false;
  bool _nextEnabled = false;
  float _nextProgress = 0;
  float _nextFillTimer = 0;
  bool _waitingForChoice = false;
  const StoryClip* _currentChoiceClip = nullptr;
  std::vector<std::vector<RuntimeBeat>> _groups;
  int _groupIdx = 0;
  int _groupBeatIdx = 0;
  bool _videoPausedByBeat = false;
  std::optional<RuntimeBeat> _currentSubtitleBeat;
  std::vector<RuntimeBeat> _autoBeats;
  int _autoCurrentIdx = -1;
  int _autoTypeCharIdx = 0;
  float _autoTypeTimer = 0;
  float _autoTypeSpeed = PreviewBeats::DEFAULT_TYPE_SPEED;
  int _currentSegmentIdx = -1;
  const VideoSegment* _currentSegment = nullptr;
  std::vector<const VideoSegment*> _sortedSegments;
  float _loopVidIn = 0;
  std::map<std::string, float> _currentVariables;
  std::set<const StoryClip*> _subtitleAppliedAutoClips;
  std::set<const StoryClip*> _appliedAutoStats;
  std::set<const StoryClip*> _playedSfx;
  int _currentSceneIndex = 0;
  bool _sceneAdvancePending = false;
  // Where the video stood when the node went to sleep, for the picture to come back on waking.
  double _videoTimeAtSleep = 0;
};

}  // namespace lorimend
