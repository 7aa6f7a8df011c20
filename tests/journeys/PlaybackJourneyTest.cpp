// What a player sees of the story's video, read from the drawn frames and the shown video's position on variant
// trees of the fixture story: a chapter that pauses at the end of the shot, tap-to-start, loops with and without a
// hold window, trims, and no black or stale frame at a segment change or at a loop seam.

#include "engine/core/DependencyResolver.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/ImageLoader.h"
#include "engine/scene/Node.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/save/AutoPlayPrefs.h"
#include "journeys/StoryJourney.h"
#include "journeys/VariantChapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace lorimend::testing {
namespace {

constexpr std::string_view CONSENT = "consentAcceptAllButton";
constexpr std::string_view NEXT = "button (ADVANCE-CONV)";
constexpr double FRAME = PlaytestDriver::FRAME_SECONDS;
// Channel values, 0 to 255, averaged over the samples. The deep ink behind the video stays below this; the darkest
// fixture shot stays well above it.
constexpr float BLACK_LEVEL = 24;
constexpr float STILL_DIFFERENCE = 0.5f;
constexpr int GRID = 12;
// Slack on positions read once a frame.
constexpr float POSITION_SLACK = 0.1f;

ZB_VideoController& Video() { return *ZB_VideoController::Instance(); }

bool VideoPlaying() {
  ZB_VideoController* video = ZB_VideoController::Instance();
  return video && video->Active() && video->Active()->IsPlaying();
}

std::string ShownVideo() {
  ZB_VideoController* video = ZB_VideoController::Instance();
  return video && video->Active() ? ZB_VideoController::ShortName(video->Active()) : "";
}

std::string SceneName() {
  auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  return player ? player->CurrentSceneName() : "";
}

// The colours of a grid over the upper part of the video, where neither the top bar nor the chat lies.
struct Picture {
  std::vector<float> channels;

  float Brightness() const {
    float sum = 0;
    for (float channel : channels) sum += channel;
    return channels.empty() ? 0 : sum / static_cast<float>(channels.size());
  }
  float DistanceTo(const Picture& other) const {
    float sum = 0;
    for (size_t i = 0; i < channels.size(); ++i) sum += std::abs(channels[i] - other.channels[i]);
    return channels.empty() ? 0 : sum / static_cast<float>(channels.size());
  }
};

class PlaybackJourneyTest : public StoryJourney {
 protected:
  Json Source(float id) { return Json::parse(ChapterJson(id)); }

  void PublishAsFirst(Json chapter, float mediaFrom) {
    chapter["chapterId"] = 1;
    PublishChapter(1, chapter.dump(), mediaFrom);
  }

  // Steps one frame at a time without a tap, but the consent card's, until `done` or the limit.
  bool StepUntil(const std::function<bool()>& done, double limitSeconds = 60) {
    for (double played = 0; played < limitSeconds; played += FRAME) {
      if (done()) return true;
      TapItem(CONSENT);
      driver->Step(FRAME);
    }
    return done();
  }

  // Auto-play is on for a new player; these journeys read at their own pace, as a player who turned it off in the
  // settings before the story began.
  bool TurnAutoPlayOff() {
    const bool started = StepUntil([] {
      auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
      return player && player->Chapter();
    });
    AutoPlayPrefs::SetAutoPlayEnabled(false);
    return started;
  }

  void StepFor(double seconds, const std::function<void()>& eachFrame) {
    for (double played = 0; played < seconds; played += FRAME) {
      driver->Step(FRAME);
      eachFrame();
    }
  }

  Picture Shoot() {
    const std::string file = (folder.Path() / "frame.png").string();
    EXPECT_TRUE(driver->Shot(file));
    ImageResult image = ImageLoader::DecodeFile(file);
    EXPECT_TRUE(image) << image.error;
    Picture picture;
    if (!image) return picture;
    const Rect video = Video().ActiveGroup()->GetNode().WorldRect();
    for (int row = 0; row < GRID; ++row) {
      for (int column = 0; column < GRID; ++column) {
        // Rows from 45 % to 85 % of the video's height, counted from its bottom.
        const float across = 0.1f + 0.8f * static_cast<float>(column) / (GRID - 1);
        const float up = 0.45f + 0.4f * static_cast<float>(row) / (GRID - 1);
        const int x = std::clamp(static_cast<int>(video.x + video.width * across), 0, image.bitmap->Width() - 1);
        const int y = std::clamp(static_cast<int>(video.y + video.height * up), 0, image.bitmap->Height() - 1);
        const Color colour = image.bitmap->At(x, y);
        for (float channel : {colour.r, colour.g, colour.b}) picture.channels.push_back(channel * 255);
      }
    }
    return picture;
  }
};

struct ShotEnd {
  const char* name;
  bool pauseAtClipEnd;
  float pausedAt;
  // The second line (1.6 to 2.1) is due at once once the shot has passed it. It goes out with the mission's start
  // (1.2), which leads its half-second group, so both come 0.15 s before 1.2.
  float nextPausedAt;
};

void PrintTo(const ShotEnd& run, std::ostream* out) { *out << run.name; }

class PauseAtClipEndTest : public PlaybackJourneyTest, public ::testing::WithParamInterface<ShotEnd> {};

// The harbour shot plays once, and its first line stays on screen for three seconds of the timeline (0.6 to 3.6).
TEST_P(PauseAtClipEndTest, TheVideoStopsWhereTheChapterSaysAndWaitsForTheTap) {
  Json chapter = Source(1);
  chapter["featureFlags"]["pauseAtClipEnd"] = GetParam().pauseAtClipEnd;
  Json& segment = SceneOf(chapter, "dock")["segments"][0];
  segment["isLoop"] = false;
  segment["dur"] = 8;
  segment["clips"][0]["dur"] = 3;
  PublishAsFirst(chapter, 1);
  Launch();
  ASSERT_TRUE(TurnAutoPlayOff()) << DescribeScreen();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("Dialogue on screen (1 line(s): dock_n1)"); })) << DescribeScreen();

  StepFor(5, [] {});
  const float position = Video().CurrentTime();
  EXPECT_NEAR(position, GetParam().pausedAt, 2 * POSITION_SLACK);
  EXPECT_FALSE(VideoPlaying());
  const Picture before = Shoot();
  driver->Step(1);
  EXPECT_LT(Shoot().DistanceTo(before), STILL_DIFFERENCE) << "the picture holds still while the line waits";
  EXPECT_GT(before.Brightness(), BLACK_LEVEL);
  EXPECT_EQ(Video().CurrentTime(), position);

  ASSERT_TRUE(StepUntil([&] { return TapItem(NEXT); }, 10)) << DescribeScreen();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("line(s): dock_d1)"); }, 10)) << DescribeScreen();
  StepFor(2, [] {});
  EXPECT_NEAR(Video().CurrentTime(), GetParam().nextPausedAt, 2 * POSITION_SLACK);
  EXPECT_FALSE(VideoPlaying());
}

// Without the flag the video stops as the line shows (released 0.15 s before its start); with it the shot plays on
// to the line's end.
INSTANTIATE_TEST_SUITE_P(Flags, PauseAtClipEndTest,
                         ::testing::Values(ShotEnd{"Off", false, 0.45f, 1.05f}, ShotEnd{"On", true, 3.6f, 3.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Chapter 2 of the fixture, played as the first chapter: its first segment waits for a tap to start, then loops
// inside its hold window while the first line waits.
TEST_F(PlaybackJourneyTest, TapToStartThenAHoldWindowLoop) {
  PublishAsFirst(Source(2), 2);
  Launch();
  ASSERT_TRUE(TurnAutoPlayOff()) << DescribeScreen();
  ASSERT_TRUE(StepUntil([&] { return Find(NEXT).has_value() && SceneName() == "The foot of the tower"; }))
      << DescribeScreen();
  driver->Step(3);
  EXPECT_FALSE(VideoPlaying()) << "the segment waits for its start tap";
  ASSERT_TRUE(TapItem(NEXT));

  ASSERT_TRUE(StepUntil([] { return VideoPlaying(); }, 5));
  // The first pass runs the whole video (8 s), then the loop keeps to 2..7 s, fading to a fresh copy from 6 s on.
  float firstPass = 0, loopLow = 100, loopHigh = 0;
  bool wrapped = false;
  float last = 0;
  StepFor(20, [&] {
    const float position = Video().CurrentTime();
    if (!wrapped && position + 1 < last) wrapped = true;
    if (!wrapped) firstPass = std::max(firstPass, position);
    if (wrapped) {
      loopLow = std::min(loopLow, position);
      loopHigh = std::max(loopHigh, position);
    }
    last = position;
  });
  EXPECT_TRUE(wrapped);
  EXPECT_GT(firstPass, 8 - 2 * POSITION_SLACK);
  EXPECT_GT(loopLow, 2 - POSITION_SLACK);
  EXPECT_LT(loopHigh, 7 + POSITION_SLACK);
  EXPECT_TRUE(VideoPlaying()) << "a loop plays on while the line waits";
}

// On through chapter 2 by taps: the stairs play only 1.5 s to 6.5 s of their video, and the lamp room loops its
// whole video (0 to 8 s, fading from 7 s on) while its choice waits.
TEST_F(PlaybackJourneyTest, TrimsAndAWholeVideoLoop) {
  PublishAsFirst(Source(2), 2);
  Launch();
  float stairsLow = 100, stairsHigh = 0;
  ASSERT_TRUE(PlayUntil([&] {
    if (SceneName() == "The stairs" && ShownVideo() == "tower.mp4" && VideoPlaying()) {
      stairsLow = std::min(stairsLow, Video().CurrentTime());
      stairsHigh = std::max(stairsHigh, Video().CurrentTime());
    }
    return SceneName() == "The lamp room" && ShownVideo() == "lamp.mp4" && VideoPlaying();
  })) << DescribeScreen();
  EXPECT_GT(stairsLow, 1.5f - POSITION_SLACK);
  EXPECT_LT(stairsHigh, 6.5f + POSITION_SLACK);

  float low = 100, high = 0, last = 0;
  bool wrapped = false;
  StepFor(12, [&] {
    const float position = Video().CurrentTime();
    if (position + 1 < last) wrapped = true;
    if (wrapped) low = std::min(low, position);
    high = std::max(high, position);
    last = position;
  });
  EXPECT_TRUE(wrapped);
  EXPECT_LT(low, 0.5f);
  EXPECT_LT(high, 7 + POSITION_SLACK);
}

struct Change {
  const char* name;
  bool fade;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class SegmentChangeTest : public PlaybackJourneyTest, public ::testing::WithParamInterface<Change> {};

// The harbour scene as three shots of 4 s: the harbour, the stranger, the letter. The letter starts on the player
// that showed the harbour, whose last picture must never come back. The lines wait in the letter's shot.
TEST_P(SegmentChangeTest, NeitherABlackNorAStaleFrameShows) {
  Json chapter = Source(1);
  Json& scene = SceneOf(chapter, "dock");
  Json shot = scene["segments"][0];
  shot["isLoop"] = false;
  shot["dur"] = 4;
  // The trim-out ends each shot at 4 s; the segment's own length only caps the clock.
  shot["vidOut"] = 4;
  shot["fadeIn"] = GetParam().fade;
  shot["clips"] = Json::array();
  Json segments = Json::array();
  for (const char* video : {"dock.mp4", "stranger.mp4", "letter.mp4"}) {
    shot["name"] = video;
    shot["videoFile"] = video;
    shot["start"] = 4 * static_cast<int>(segments.size());
    segments.push_back(shot);
  }
  for (Json clip : scene["segments"][0]["clips"]) {
    clip["start"] = clip["start"].get<float>() + 9;
    segments.back()["clips"].push_back(clip);
  }
  scene["segments"] = segments;
  PublishAsFirst(chapter, 1);
  Launch();
  ASSERT_TRUE(StepUntil([] { return ShownVideo() == "dock.mp4" && VideoPlaying(); })) << DescribeScreen();

  std::vector<Picture> frames;
  std::vector<std::string> shown;
  std::optional<Picture> harbour, stranger, letter;
  double played = 0;
  StepFor(10.5, [&] {
    played += FRAME;
    const bool nearAChange = std::abs(played - 4) < 0.7 || std::abs(played - 8) < 0.7;
    if (!harbour && played >= 2) harbour = Shoot();
    if (!stranger && played >= 6) stranger = Shoot();
    if (!letter && played >= 10) letter = Shoot();
    if (!nearAChange) return;
    frames.push_back(Shoot());
    shown.push_back(ShownVideo());
  });
  ASSERT_TRUE(harbour && stranger && letter);
  EXPECT_EQ(shown.back(), "letter.mp4");
  const float apart = std::min({harbour->DistanceTo(*stranger), stranger->DistanceTo(*letter)});
  ASSERT_GT(apart, 8 * STILL_DIFFERENCE) << "the three shots must be told apart";

  bool letterSeen = false, strangerSeen = false;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Picture& frame = frames[i];
    EXPECT_GT(frame.Brightness(), BLACK_LEVEL) << "black frame " << i << " showing " << shown[i];
    const float toHarbour = frame.DistanceTo(*harbour), toStranger = frame.DistanceTo(*stranger),
                toLetter = frame.DistanceTo(*letter);
    if (toLetter < toStranger && toLetter < toHarbour) letterSeen = true;
    if (toStranger < toHarbour && toStranger < toLetter) strangerSeen = true;
    // Once the stranger is on screen, the harbour's picture never is again.
    if (strangerSeen)
      EXPECT_GT(toHarbour, std::min(toStranger, toLetter)) << "stale frame " << i << " showing " << shown[i];
    if (letterSeen && !GetParam().fade)
      EXPECT_LT(toLetter, toStranger) << "a cut never goes back, frame " << i << " showing " << shown[i];
  }
  EXPECT_TRUE(strangerSeen && letterSeen);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SegmentChangeTest,
                         ::testing::Values(Change{"Cut", false}, Change{"Crossfade", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's harbour shot loops while its first line waits: across the seam at the video's end each frame is the
// harbour, as bright as ever, with no jump between two frames larger than the camera's own movement.
TEST_F(PlaybackJourneyTest, ALoopSeamShowsNeitherABlackFrameNorAJump) {
  Launch();
  ASSERT_TRUE(TurnAutoPlayOff()) << DescribeScreen();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("Dialogue on screen (1 line(s): dock_n1)"); })) << DescribeScreen();
  // The largest change between two frames while the camera moves, away from the seam.
  ASSERT_TRUE(StepUntil([] { return Video().CurrentTime() > 4; }, 10));
  float camera = 0;
  Picture previous = Shoot();
  StepFor(1, [&] {
    Picture frame = Shoot();
    camera = std::max(camera, frame.DistanceTo(previous));
    previous = std::move(frame);
  });
  std::vector<Picture> frames;
  bool wrapped = false;
  float last = Video().CurrentTime();
  StepFor(4.5, [&] {
    const float position = Video().CurrentTime();
    if (position + 1 < last) wrapped = true;
    last = position;
    if (position > 6.5f || (wrapped && position < 1.5f)) frames.push_back(Shoot());
  });
  ASSERT_TRUE(wrapped);
  ASSERT_GT(frames.size(), 60U);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GT(frames[i].Brightness(), BLACK_LEVEL) << "black frame " << i;
    if (i > 0) EXPECT_LT(frames[i].DistanceTo(frames[i - 1]), 4 * camera + 4 * STILL_DIFFERENCE) << "jump at " << i;
  }
}

}  // namespace
}  // namespace lorimend::testing
