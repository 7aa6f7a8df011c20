/*
 * Checks a scene as a timeline of video segments with beats on them. The tests cover which segment
 * is showing at a given time, how long the scene lasts, how many words it holds, the defaults of
 * new segments and what a deep copy keeps. Looping matters to the first two: a looping segment can
 * run on past its own window, while a plain one ends with it. Segments are found by scanning a
 * list that need not be in time order.
 */
#include "story/StoryScene.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

VideoSegment Window(float start, float dur, bool isLoop = false) {
  VideoSegment segment;
  segment.start = start;
  segment.dur = dur;
  segment.isLoop = isLoop;
  return segment;
}

// The index of the segment covering a time, or -1.
int SegmentAt(const StoryScene& scene, float time) {
  // The subtraction is valid because the returned pointer refers to an element of scene.segments
  // itself; a pointer to a copy would have no index.
  const VideoSegment* segment = scene.GetSegmentAtTime(time);
  return segment ? static_cast<int>(segment - scene.segments.data()) : -1;
}

TEST(StoryScene, FindsTheSegmentCoveringATime) {
  struct Case {
    std::vector<VideoSegment> segments;
    float time;
    int expected;
  };
  // A window includes its start and excludes its end: at 30 the second segment already shows, at
  // 40 no longer. By then it has also ended the first segment's loop, so nothing is left to show
  // unless the second one loops as well.
  for (const auto& [segments, time, expected] : {
           Case{{Window(0, 10), Window(5, 10)}, 7, 1},  // overlapping windows: the later one
           Case{{Window(0, 10), Window(5, 10)}, 3, 0},
           Case{{Window(0, 10), Window(5, 10)}, 15, -1},  // windows end before their end time
           Case{{Window(2, 10)}, 1, -1},
           Case{{Window(0, 10, true), Window(30, 10)}, 20, 0},  // a loop plays on past its window
           Case{{Window(0, 10, true), Window(30, 10)}, 30, 1},
           Case{{Window(0, 10, true), Window(30, 10)}, 40, -1},  // until a later segment has begun
           Case{{Window(0, 10, true), Window(30, 10, true)}, 40, 1},
           Case{{Window(0, 10), Window(20, 5)}, 12, -1},  // a gap after a segment that does not loop
       }) {
    StoryScene scene;
    scene.segments = segments;
    EXPECT_EQ(SegmentAt(scene, time), expected) << "at " << time;
  }
}

TEST(StoryScene, LastsASecondPastItsLastSegment) {
  StoryScene scene;
  // The stored duration is used as it is, without the extra second, while there are no segments.
  // Once there are, it no longer counts: the windows end at 5 and 12, which gives 12 + 1 = 13.
  scene.duration = 25;
  EXPECT_EQ(scene.GetTotalDuration(), 25);

  scene.segments = {Window(0, 5), Window(4, 8)};
  EXPECT_EQ(scene.GetTotalDuration(), 13);

  // A looping segment lasts until its last beat ends; a segment that does not loop cuts its beats off.
  VideoSegment loop = Window(10, 2, true);
  // Beat times are on the scene's clock, not relative to the segment: this beat ends at 14 + 6 =
  // 20, past the window's end at 12, so the scene lasts 21. The beat on the plain segment would
  // end at 46 but adds nothing.
  loop.AddClip(ContentType::Dialogue, 14, 6);
  VideoSegment plain = Window(0, 2);
  plain.AddClip(ContentType::Dialogue, 40, 6);
  scene.segments = {loop, plain};
  EXPECT_EQ(scene.GetTotalDuration(), 21);
}

TEST(StoryScene, CountsTheWordsOfLinesQuestionsAndLabels) {
  struct Case {
    ContentType type;
    std::string text, title, label;
    int expected;
  };
  // Runs of separators do not produce empty words. In the fourth row the question gives two words
  // and the label two more. Beats of the last two types show no line, so their text is not
  // counted.
  for (const auto& [type, text, title, label, expected] : {
           Case{ContentType::Dialogue, "  one\ttwo \n", "", "", 2},
           Case{ContentType::Narration, "a  b\nc", "", "", 3},
           Case{ContentType::Choice, "", "two\twords", "", 1},  // questions split on spaces only
           Case{ContentType::Choice, "", " Go on? ", "Run  away", 4},
           Case{ContentType::Dialogue, " \t ", "", "", 0},
           Case{ContentType::AutoStat, "not read", "", "", 0},
           Case{ContentType::MissionStart, "not read", "", "", 0},
       }) {
    StoryScene scene;
    StoryClip& clip = scene.AddSegment("", 0, 10).AddClip(type, 0, 1);
    clip.text = text;
    clip.title = title;
    // An empty label is skipped because AddOption would replace it with "Option 1: ", whose words
    // would then be counted.
    if (!label.empty()) clip.AddOption(label);
    EXPECT_EQ(scene.WordCount(), expected) << "text '" << text << "' title '" << title << "'";
  }
}

TEST(StoryScene, AddsNamedSegmentsWithTheirDefaults) {
  StoryScene scene;
  // The segments are in a vector, so adding another may move them. The checks on first therefore
  // come before the next AddSegment call.
  VideoSegment& first = scene.AddSegment("", 3, 7);
  EXPECT_EQ(first.name, "VideoScene 1");
  EXPECT_EQ(first.start, 3);
  EXPECT_EQ(first.dur, 7);
  EXPECT_TRUE(first.videoAutoStart);
  EXPECT_TRUE(first.fadeIn && first.fadeOut);
  EXPECT_FLOAT_EQ(first.fadeInDur, 0.4f);
  EXPECT_EQ(scene.AddSegment("", 0, 1).name, "VideoScene 2");
  EXPECT_EQ(scene.AddSegment("Rooftop", 0, 1).name, "Rooftop");
}

TEST(StoryScene, DeepCopyKeepsTheSceneIdAndRenewsBeatIds) {
  StoryScene scene;
  scene.id = "scene1";
  scene.nextSceneId = "scene2";
  StoryClip& choice = scene.AddSegment("", 0, 10).AddClip(ContentType::Choice, 0, 1);
  choice.AddOption("Stay").id = "opt1";

  StoryScene copy = scene.DeepCopy();
  // The scene's own id is kept, so copy and original cannot be told apart by it. The link to the
  // next scene and the option ids stay as well; the beat gets a new id.
  EXPECT_EQ(copy.id, "scene1");
  EXPECT_EQ(copy.nextSceneId, "scene2");
  const StoryClip& copied = copy.segments.at(0).clips.at(0);
  EXPECT_NE(copied.id, choice.id);
  EXPECT_EQ(copied.options.at(0).id, "opt1");
}

}  // namespace
}  // namespace lorimend
