/*
 * Flattens a scene's segments and clips into one ordered beat list, then splits that list into
 * pausing groups and automatic lines. The beats hold pointers into the scene, so the scene must
 * outlive them and its segments and clips must stay in place. Typing speed and text cutting share
 * one test for where a character begins.
 */
#include "devtools/preview/PreviewBeats.h"

#include "game/playback/EpisodeClock.h"

#include <algorithm>

namespace lorimend {
namespace {

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::vector<RuntimeBeat> PreviewBeats::SceneBeats(const StoryScene& scene) {
  std::vector<const VideoSegment*> segments = SortedSegments(scene);
  std::vector<RuntimeBeat> beats;
  for (const VideoSegment* segment : segments) {
    for (const StoryClip& clip : segment->clips) beats.push_back({segment, clip.contentType, &clip});
  }
  return beats;
}

std::vector<const VideoSegment*> PreviewBeats::SortedSegments(const StoryScene& scene) {
  // By start, and segments that start together as the scene lists them.
  std::vector<const VideoSegment*> segments;
  segments.reserve(scene.segments.size());
  for (const VideoSegment& segment : scene.segments) segments.push_back(&segment);
  std::ranges::sort(segments, [](const VideoSegment* a, const VideoSegment* b) {
    // The sort is not stable, so equal starts compare by address, which matches list order while
    // the segments lie in one contiguous block.
    return a->start != b->start ? a->start < b->start : a < b;
  });
  return segments;
}

// Timed beats go into neither list. A beat is tested against the last group only, so the input
// must already be in play order.
PauseModeGroups PreviewBeats::BuildPauseModeGroups(const std::vector<RuntimeBeat>& beats) {
  PauseModeGroups result;
  for (const RuntimeBeat& beat : beats) {
    if (IsAutoLine(beat)) {
      result.autoBeats.push_back(beat);
    } else if (!IsTimed(beat.type)) {
      // Measured to the group's first beat, so a slow run of beats still breaks into groups.
      bool joins = !result.groups.empty() &&
                   EpisodeClock::JoinsGroup(result.groups.back().front().clip->start, beat.clip->start);
      if (joins) {
        result.groups.back().push_back(beat);
      } else {
        result.groups.push_back({beat});
      }
    }
  }
  return result;
}

bool PreviewBeats::IsAutoLine(const RuntimeBeat& beat) { return IsLine(beat.type) && beat.clip->isAuto; }

float PreviewBeats::TypingSpeed(const StoryClip& clip) {
  if (clip.textSpeedMode == MANUAL_SPEED_MODE) {
    return std::clamp(clip.textManualSpeed, MIN_MANUAL_SPEED, MAX_MANUAL_SPEED);
  }
  int characters = CharacterCount(clip.text);
  if (characters == 0) return DEFAULT_TYPE_SPEED;
  // A duration of 3 over 60 characters gives 0.05 seconds each; 0.1 over 10 is first raised to 0.3
  // and gives 0.03.
  return std::max(clip.textAutoDuration, MIN_AUTO_DURATION) / static_cast<float>(characters);
}

int PreviewBeats::CharacterCount(std::string_view text) {
  return static_cast<int>(std::ranges::count_if(text, [](char byte) { return !IsContinuationByte(byte); }));
}

std::string_view PreviewBeats::CharacterPrefix(std::string_view text, int count) {
  size_t end = 0;
  for (int seen = 0; end < text.size(); ++end) {
    // Stops only where a character starts, so none is cut in half: "é!" with count 1 ends after
    // two bytes. A count beyond the text returns all of it.
    if (!IsContinuationByte(text[end]) && seen++ == count) break;
  }
  return text.substr(0, end);
}

}  // namespace lorimend
