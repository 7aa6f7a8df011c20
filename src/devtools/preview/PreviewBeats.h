#pragma once
// The beats of one previewed scene, as the preview player plays them: every beat in play order, the automatic lines
// that run as timed subtitles, and the pausing beats gathered into the groups that hold the video, with the rule
// that sets how fast a beat's text types.

#include "story/StoryClip.h"
#include "story/StoryScene.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct RuntimeBeat {
  const VideoSegment* segment = nullptr;
  ContentType type = ContentType::Dialogue;
  const StoryClip* clip = nullptr;

  friend bool operator==(const RuntimeBeat&, const RuntimeBeat&) = default;
};

struct PauseModeGroups {
  std::vector<std::vector<RuntimeBeat>> groups;
  std::vector<RuntimeBeat> autoBeats;
};

class PreviewBeats {
 public:
  static constexpr float DEFAULT_TYPE_SPEED = 0.03f;
  static constexpr float MIN_MANUAL_SPEED = 0.005f;
  static constexpr float MAX_MANUAL_SPEED = 0.15f;
  // An automatic text never types out faster than in this many seconds.
  static constexpr float MIN_AUTO_DURATION = 0.3f;
  static constexpr int MANUAL_SPEED_MODE = 1;

  // Beats of different segments by their segments' start, beats of one segment as the segment lists them.
  static std::vector<RuntimeBeat> SceneBeats(const StoryScene& scene);
  static std::vector<const VideoSegment*> SortedSegments(const StoryScene& scene);
  static PauseModeGroups BuildPauseModeGroups(const std::vector<RuntimeBeat>& beats);

  static bool IsAutoLine(const RuntimeBeat& beat);
  // Fire by video time and never hold it.
  static bool IsTimed(ContentType type) { return type == ContentType::AutoStat || type == ContentType::SFX; }
  static bool IsLine(ContentType type) { return type == ContentType::Dialogue || type == ContentType::Narration; }
  // Whether the beat's window, start to start + dur, holds the time.
  static bool Holds(const StoryClip& clip, float time) { return clip.start <= time && time <= clip.start + clip.dur; }

  // Seconds a character; an automatic text with no characters gets the default.
  static float TypingSpeed(const StoryClip& clip);

  // Characters are code points of the UTF-8 text.
  static int CharacterCount(std::string_view text);
  static std::string_view CharacterPrefix(std::string_view text, int count);
};

}  // namespace lorimend
