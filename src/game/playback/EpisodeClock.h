#pragma once
// The episode player's per-frame work: it advances the master clock of the current scene, keeps it inside the active
// segment, switches segments and releases the scene's beats when they fall due. Beats the player must read are shown
// in groups, one at a time, each waiting for an advance while the story is held; beats that need no reading take
// effect at once. Scenes without segments run in step mode. It also keeps a video end that arrives while a line is
// read, fades segments out, plays voice lines and counts play time.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lorimend {

class ZB_EpisodePlayer;
struct StoryClip;
struct VideoSegment;

class EpisodeClock {
 public:
  // A group holds the manual beats whose starts lie this close to its first beat's.
  static constexpr float GROUP_WINDOW = 0.5f;
  // The one grouping rule, shared with the preview player so that a previewed scene pauses where the game does.
  static bool JoinsGroup(float groupStart, float start) { return std::abs(start - groupStart) < GROUP_WINDOW; }
  // A beat is released this long before its start.
  static constexpr float RELEASE_LEAD = 0.15f;
  static constexpr float PLAY_TIME_FLUSH_SECONDS = 10;

  explicit EpisodeClock(ZB_EpisodePlayer& player) : _player(player) {}

  void Update(float deltaTime, float unscaledDeltaTime);
  // Scenes with beats but no segment: one beat after another, no clock.
  void StepMode();
  // The video of a segment start ended; held back while the story waits for the player.
  void OnVideoEnded(const VideoSegment* segment, std::function<void()> handler);

  // Play time: whole seconds go to the save now and then; the rest is rounded in at a chapter's end.
  void FlushWholeSeconds();
  void FlushWithRounding();
  void ResetPlayTime();

  // The deferred pause is dropped by every scene entry and by a group's end.
  void DisarmDeferredPause() { _deferPauseArmed = false; }
  // The segment after another on the scene's timeline; null when none starts later.
  const VideoSegment* NextSegmentAfter(const VideoSegment& segment) const;
  // The voice of a beat, when the chapter's voice-over settings allow its kind.
  void PlayVoice(const StoryClip& clip);
  // Some beat at or after the release cursor belongs to the segment.
  bool HasPendingBeats(const VideoSegment* segment) const;
  // A segment starts: beats of segments before it that were never released stay behind, so they cannot block its own.
  void SkipBeatsOfEarlierSegments(const VideoSegment& segment);
  // A scene entry: what the last scene's beats still wait for does nothing.
  void OnSceneEntered() { ++_sceneEntry; }

 private:
  using Group = std::shared_ptr<std::vector<const StoryClip*>>;

  void AccumulatePlayTime(float unscaledDeltaTime);
  void AddPlayTime(int seconds);
  float DeferredTarget(float time) const;
  void TickDeferredPause();
  void ReleaseDueBeats();
  void ProcessAutomatic(const StoryClip& clip);
  void ShowGroup(const Group& group, size_t cursor);
  // A dialogue or narration line: on screen, then its stats, then a wait for the advance.
  void ShowLine(const StoryClip& clip, std::function<void()> next);
  // A choice beat: its question as a line of its own unless the options carry it, then the options.
  void Present(const StoryClip& choice, std::function<void()> next);
  void PresentChoice(const StoryClip& choice, std::function<void()> next);
  // Into the chat's queue, with what follows once it has been shown; at once into the history.
  void QueueInChat(const StoryClip& clip, std::function<void()> done);
  void PutInHistory(const StoryClip& clip);
  void GroupDone();
  bool CompletedLoop() const;
  void StopLoopingWhenDone();
  void FadeOutCheck();
  // A narration beat made to carry the stat badges a choice queued, when the next beat cannot carry them.
  void QueueBadgeHostIfNeeded(const StoryClip& clip, bool immediate);
  void ApplyDeltas(const StoryClip& clip);
  // Whether the entry at an index of the scene's beats belongs to the segment.
  bool BelongsTo(size_t index, const VideoSegment* segment) const;

  ZB_EpisodePlayer& _player;
  float _playTimeBuffer = 0;
  float _playTimeFlushAccum = 0;
  bool _deferPauseArmed = false;
  float _deferPauseTime = 0;
  // Counts scene entries, so that a completion of an earlier scene's beat does nothing.
  uint64_t _sceneEntry = 0;

  friend class ZB_EpisodePlayer;
};

}  // namespace lorimend
