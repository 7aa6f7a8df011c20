/*
 * Answers timing, word-count and copy questions about a scene by walking its segments and their
 * beats. Both time queries take a segment's window as start plus dur, but a looping segment counts
 * for longer: until a later start in the lookup, until its last beat's end in the total. Nothing
 * is cached, so an edit to the segments shows in the next call.
 */
#include "story/StoryScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

namespace lorimend {
namespace {

// Added after the last segment ends, so that the final beats do not end flush with the scene.
constexpr float END_MARGIN_SECONDS = 1;
constexpr std::string_view LINE_SEPARATORS = " \t\n";
constexpr std::string_view SPACE = " ";
constexpr std::string_view WHITESPACE = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(WHITESPACE);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(WHITESPACE) - first + 1);
}

int CountWords(std::string_view text, std::string_view separators) {
  int count = 0;
  std::string_view rest = Trim(text);
  while (!rest.empty()) {
    size_t end = rest.find_first_of(separators);
    // A separator at the very front gives 0 and is skipped uncounted, so a run of separators adds
    // no words.
    if (end != 0) ++count;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return count;
}

// The end is excluded: with segments at 0 and 10 lasting 10 each, time 10 belongs to the second
// alone.
bool Covers(const VideoSegment& segment, float time) {
  return segment.start <= time && time < segment.start + segment.dur;
}

}  // namespace

const VideoSegment* StoryScene::GetSegmentAtTime(float time) const {
  for (const VideoSegment& segment : segments | std::views::reverse) {
    if (Covers(segment, time)) return &segment;
  }
  // No window holds the time, but an earlier loop may still run. A loop from 0 to 5 fills time 8
  // unless another segment starts after 0 and by 8, even one that has already ended.
  for (const VideoSegment& loop : segments) {
    if (!loop.isLoop || loop.start > time) continue;
    bool overtaken = std::ranges::any_of(
        segments, [&](const VideoSegment& later) { return later.start > loop.start && later.start <= time; });
    if (!overtaken) return &loop;
  }
  return nullptr;
}

float StoryScene::GetTotalDuration() const {
  float lastEnd = 0;
  for (const VideoSegment& segment : segments) {
    float end = segment.start + segment.dur;
    if (segment.isLoop) {
      for (const StoryClip& clip : segment.clips) end = std::max(end, clip.start + clip.dur);
    }
    lastEnd = std::max(lastEnd, end);
  }
  // A loop from 0 to 10 whose last beat ends at 14 gives 15.
  return lastEnd > 0 ? lastEnd + END_MARGIN_SECONDS : duration;
}

int StoryScene::WordCount() const {
  int count = 0;
  for (const VideoSegment& segment : segments) {
    for (const StoryClip& clip : segment.clips) {
      if (!CarriesText(clip.contentType)) continue;
      // Titles and labels split at spaces alone, so a line break inside one joins two words into
      // one count.
      count += CountWords(clip.text, LINE_SEPARATORS) + CountWords(clip.title, SPACE);
      for (const ChoiceOption& option : clip.options) count += CountWords(option.label, SPACE);
    }
  }
  return count;
}

StoryScene StoryScene::DeepCopy() const {
  StoryScene copy = *this;
  for (VideoSegment& segment : copy.segments) segment = segment.DeepCopy();
  return copy;
}

VideoSegment& StoryScene::AddSegment(std::string_view segmentName, float segmentStart, float segmentDur) {
  // The returned reference holds only until segments grows again.
  VideoSegment& segment = segments.emplace_back();
  segment.name = segmentName.empty() ? fmt::format("VideoScene {}", segments.size()) : std::string(segmentName);
  segment.start = segmentStart;
  segment.dur = segmentDur;
  return segment;
}

}  // namespace lorimend
