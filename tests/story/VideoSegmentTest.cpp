#include "engine/media/VideoClip.h"
#include "story/VideoSegment.h"

#include <gtest/gtest.h>

#include <optional>

namespace lorimend {
namespace {

VideoSegment Segment(std::optional<float> videoLength, float vidIn, float vidOut, float dur = 10) {
  VideoSegment segment;
  if (videoLength) segment.videoClip = std::make_shared<VideoClip>("a.mp4", "a", VideoFacts{.length = *videoLength});
  segment.vidIn = vidIn;
  segment.vidOut = vidOut;
  segment.dur = dur;
  return segment;
}

TEST(VideoSegment, TrimsToItsInAndOutPoints) {
  struct Case {
    std::optional<float> length;
    float vidIn, vidOut, dur, trimmed, trimEnd;
  };
  for (auto [length, vidIn, vidOut, dur, trimmed, trimEnd] : {
           Case{12.f, 2, 0, 10, 10, 12},         // no out-point: to the video's end
           Case{12.f, 11.95f, 0, 10, 0.1f, 12},  // never shorter than a tenth of a second
           Case{12.f, 2, 8, 10, 6, 8},
           Case{12.f, 8, 5, 10, 4, 12},        // an out-point before the in-point means the end
           Case{12.f, 2, 15, 10, 10, 12},      // as does one past the video's end
           Case{12.f, -3, 6, 10, 6, 6},        // a negative in-point counts as 0
           Case{12.f, 20, 0, 10, 0.1f, 12},    // an in-point past the end
           Case{std::nullopt, 0, 0, 7, 7, 7},  // without a video, dur rules
           Case{std::nullopt, -3, 0, 0.05f, 0.05f, 0.1f},
           Case{std::nullopt, 2, 5, 10, 10, 5},
           Case{std::nullopt, 5, 2, 10, 10, 15},
       }) {
    VideoSegment segment = Segment(length, vidIn, vidOut, dur);
    SCOPED_TRACE(testing::Message() << "length " << length.value_or(-1) << " in " << vidIn << " out " << vidOut);
    EXPECT_FLOAT_EQ(segment.GetTrimmedDuration(), trimmed);
    EXPECT_FLOAT_EQ(segment.GetEffectiveTrimEnd(), trimEnd);
  }
}

TEST(VideoSegment, LoopsInsideItsHoldWindowOnlyWhenAsked) {
  struct Case {
    bool use;
    float windowStart, windowEnd, start, end;
  };
  for (auto [use, windowStart, windowEnd, start, end] : {
           Case{true, 4, 7, 4, 7}, Case{true, 4, 3, 4, 10},  // an end not after the start: up to the trimmed end
           Case{true, -1, 7, 2, 7},                          // a negative start: from the in-point
           Case{false, 4, 7, 2, 10},                         // off: the whole trimmed video
           Case{true, 11, -1, 11, 11.1f},                    // past the trimmed end: still a tenth of a second to loop
       }) {
    VideoSegment segment = Segment(12.f, 2, 10);
    segment.useHoldWindow = use;
    segment.holdWindowStart = windowStart;
    segment.holdWindowEnd = windowEnd;
    SCOPED_TRACE(testing::Message() << "use " << use << " window " << windowStart << ".." << windowEnd);
    EXPECT_EQ(segment.ShouldUseHoldWindow(), use);
    EXPECT_FLOAT_EQ(segment.GetEffectiveHoldWindowStart(), start);
    EXPECT_FLOAT_EQ(segment.GetEffectiveHoldWindowEnd(), end);
  }
}

TEST(VideoSegment, AddsAndListsBeatsByKind) {
  VideoSegment segment;
  StoryClip& line = segment.AddClip(ContentType::Dialogue, 1, 2);
  EXPECT_EQ(line.id.size(), 12u);
  EXPECT_EQ(line.start, 1);
  EXPECT_EQ(line.dur, 2);
  segment.AddClip(ContentType::Choice, 3, 4);
  segment.AddClip(ContentType::Dialogue, 5, 6);

  std::vector<StoryClip*> lines = segment.GetList(ContentType::Dialogue);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], &segment.clips[0]);
  EXPECT_EQ(lines[1], &segment.clips[2]);
  EXPECT_TRUE(segment.GetList(ContentType::SFX).empty());
  EXPECT_EQ(segment.GetAllContentClips().size(), 3u);
}

TEST(VideoSegment, DeepCopyGivesEveryBeatANewId) {
  VideoSegment segment;
  segment.name = "intro";
  segment.AddClip(ContentType::Dialogue, 0, 1).text = "Hello";
  VideoSegment copy = segment.DeepCopy();
  EXPECT_EQ(copy.name, "intro");
  ASSERT_EQ(copy.clips.size(), 1u);
  EXPECT_EQ(copy.clips[0].text, "Hello");
  EXPECT_NE(copy.clips[0].id, segment.clips[0].id);
}

}  // namespace
}  // namespace lorimend
