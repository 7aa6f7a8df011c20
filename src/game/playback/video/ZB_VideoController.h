#pragma once
// Shows the story's video on two engine players, one on screen (active) and one off it (standby). A new video is
// prepared and started on the standby while the current one stays on screen, and the two swap, by a crossfade or a
// cut, once the new one has a fresh picture. The controller loops videos itself, ends them at their planned trim-out
// point, and watches the active player for stalls; of all that its caller sees only the end callback.
//
// Every start request has a token. Callbacks of a request fire only while it is the current one, and an end callback
// stored for an earlier request is refused, so nothing late from an abandoned start reaches the story.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/playback/video/VideoLoopWindow.h"
#include "game/playback/video/VideoPlannedEnd.h"
#include "game/playback/video/VideoRequestSource.h"
#include "game/playback/video/VideoStallWatchdog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lorimend {

class CanvasGroup;
class VideoClip;
class VideoPlayer;

// How a video starts, with the defaults of a plain segment.
struct VideoPlayOptions {
  std::function<void()> onPlaying;
  bool fade = true;
  float customFadeDur = 0.8f;
  float trimIn = 0;
  // 0 plays to the media's end.
  float trimOut = 0;
  bool loop = false;
  bool mute = false;
  float playbackSpeed = 1;
  std::function<void()> onPrepared;
  // -1 for both: no loop window.
  float loopTrimIn = -1;
  float loopTrimOut = -1;
  std::function<void(const std::string& reason)> onFailed;
};

class ZB_VideoController final : public Component {
 public:
  static constexpr float PREPARE_TIMEOUT_SECONDS = VideoStallWatchdog::PREPARE_TIMEOUT_SECONDS;
  static constexpr float PLAY_TIMEOUT_SECONDS = 8;
  static constexpr float FIRST_FRAME_TIMEOUT_SECONDS = 0.75f;
  static constexpr float STALL_RESUME_SECONDS = VideoStallWatchdog::STALL_RESUME_SECONDS;
  static constexpr float WEDGE_KICK_SECONDS = VideoStallWatchdog::WEDGE_KICK_SECONDS;
  static constexpr int WEDGE_KICKS_BEFORE_REARM = VideoStallWatchdog::WEDGE_KICKS_BEFORE_REARM;

  // Identifies one start request; 0 is none.
  using StartToken = uint64_t;

  using PlayOptions = VideoPlayOptions;

  // The single live controller, or null.
  static ZB_VideoController* Instance() { return _instance.Get(); }

  // Authored.
  Ref<VideoPlayer> playerA;
  Ref<VideoPlayer> playerB;
  Ref<CanvasGroup> cgA;
  Ref<CanvasGroup> cgB;
  float loopFadeDuration = 1.0f;

  // Starts a clip, or a local file by URL, on the standby player. Without a clip (or with an empty URL) nothing
  // changes: onPrepared and onPlaying fire at once, and the current request's token comes back.
  StartToken Play(const std::shared_ptr<VideoClip>& clip, PlayOptions options = {});
  StartToken Play(const std::string& fileUrl, PlayOptions options = {});
  // Puts the clip's picture at the given time on screen, still and silent, in place of the video shown: what a
  // segment that waits for its start tap opens on. The Play that follows crossfades from it to the moving picture.
  // Without a clip (or with an empty URL) nothing changes.
  void ShowStill(const std::shared_ptr<VideoClip>& clip, float at);
  void ShowStill(const std::string& fileUrl, float at);
  // The token of the latest request that started a video; 0 before any and after ResetAll.
  StartToken CurrentStart() const { return _start; }

  // The end notice of the current video; stored only when start is still the current request (false otherwise).
  bool SetOnEnded(StartToken start, std::function<void()> onEnded);
  void ClearOnEnded() { _ending.Clear(); }
  bool HasOnEnded() const { return _ending.HasCallback(); }

  void Pause();
  void Resume();
  bool IsExplicitlyPaused() const { return _explicitPause; }
  bool IsLooping() const { return _window.isLooping; }
  // The current pass plays to its trim end and then ends as a video without a loop would.
  void StopLooping();
  // Dims the active picture (to 0.6 over the duration, or to 0.5 at once); the next swap sets opacities anew.
  void FadeOutActive(float duration);
  // Stops everything and empties both players.
  void ResetAll();

  // Position of the active player, 0 without one.
  float CurrentTime() const;
  VideoPlayer* Active() const;
  VideoPlayer* Standby() const;
  CanvasGroup* ActiveGroup() const;
  CanvasGroup* StandbyGroup() const;

  // The larger of the player's clock and its frame index over its frame rate; 0 for a missing player.
  static double PositionSeconds(const VideoPlayer* vp);
  // The file name of a URL source, else the clip's name, for log lines.
  static std::string ShortName(const VideoPlayer* vp);

 protected:
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  StartToken Start(VideoRequestSource source, PlayOptions options);
  Task<> StartRoutine(StartToken start, VideoRequestSource source, PlayOptions options);
  void Still(VideoRequestSource source, float at);
  Task<> StillRoutine(VideoRequestSource source, float at);
  Task<> LoopCrossfade();
  void GiveUp(StartToken start, const std::string& reason, const PlayOptions& options);
  void StopRunningWork();
  // Fades the old picture out and the new one in from startAlpha; the fade-in, for awaiting.
  Tween Crossfade(int from, int to, float startAlpha, float duration);
  void CutTo(int from, int to);
  void AfterSwap(int to);
  void OnActiveEnded(VideoPlayer& vp);
  void AttachEndHandler();
  void DetachEndHandlers();
  void UpdateLoopAndPlannedEnd();
  VideoPlayer* PlayerAt(int index) const;
  CanvasGroup* GroupAt(int index) const;
  std::string StateText() const;
  bool IsCurrent(StartToken start) const { return start != 0 && start == _start; }

  static inline Ref<ZB_VideoController> _instance;

  int _a = 0;
  int _b = 1;
  // Own the start routine and the loop crossfade with the waits they run, so that stopping one stops its waits.
  Object _startWork;
  Object _loopWork;
  TaskHandle _routine;
  VideoLoopWindow _window;
  VideoRequestSource _current;
  bool _currentMute = false;
  float _currentSpeed = 1;
  bool _isCrossfadingLoop = false;
  bool _explicitPause = false;
  // The window and end checks belong to the video on screen only once the request's video is swapped in.
  bool _showsRequest = false;
  StartToken _start = 0;
  StartToken _nextStart = 1;
  VideoPlannedEnd _ending;
  VideoStallWatchdog _watchdog;
  ScopedConnection _endConnection;
};

}  // namespace lorimend
