/*
 * Drives VideoPlayer by stepped frames and checks that its clock, the picture on show and its
 * sound agree. MakePlayer loads a clip and routes errors and loop points into the fixture; Prepare
 * or StepUntil then steps until the background opening is done, after which a test plays, seeks or
 * pauses and steps a known stretch of time. Shown reads the number drawn in the picture itself, so
 * a wrong picture is caught even when Frame() is right. The sound tests at the end use the same
 * fixture under a second name.
 */
#include "engine/media/VideoPlayer.h"

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "engine/media/VideoFrame.h"
#include "testing/MediaTesting.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::DrawnFrameNumber;
using testing::FRAME_LIMIT;
using testing::MediaPath;

class VideoPlayerTest : public testing::MediaTest {
 protected:
  // Play on awake is turned off before the clip is set, so nothing starts until the test asks.
  // Players made in one test all report into the same errors and ends, so a test that makes
  // several must clear or count with that in mind.
  VideoPlayer& MakePlayer(const std::string& file, const std::string& name = "player") {
    VideoPlayer& player = Root().AddChild(name).Add<VideoPlayer>();
    player.SetPlayOnAwake(false);
    player.SetClip(Await(VideoClip::LoadAsync(MediaPath(file))));
    player.ErrorReceived.Connect(player,
                                 [this](VideoPlayer&, const std::string& message) { errors.push_back(message); });
    player.LoopPointReached.Connect(player, [this](VideoPlayer&) { ++ends; });
    return player;
  }
  // The condition is tested before each step, so one that already holds costs no frame. A failed
  // ASSERT leaves only this helper, and the calling test runs on.
  void StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < FRAME_LIMIT && !done(); ++frame) frames.Step();
    ASSERT_TRUE(done());
  }
  // Waits for either outcome, so a file that fails to open ends the wait at once and its message
  // is printed. The list of errors is not cleared here: one left over from an earlier player would
  // end the wait too early.
  void Prepare(VideoPlayer& player) {
    player.Prepare();
    StepUntil([&] { return player.IsPrepared() || !errors.empty(); });
    ASSERT_TRUE(player.IsPrepared()) << (errors.empty() ? "" : errors.front());
  }
  // With no picture this gives -1, which no drawn frame has, so a comparison fails plainly instead
  // of reading through a null frame.
  static int Shown(const VideoPlayer& player) {
    return player.CurrentFrame() ? DrawnFrameNumber(*player.CurrentFrame()) : -1;
  }

  std::vector<std::string> errors;
  int ends = 0;
};

TEST_F(VideoPlayerTest, AClipKnowsItsFactsBeforeAnyPlayerOpensIt) {
  auto clip = Await(VideoClip::LoadAsync(MediaPath("counted.webm")));
  EXPECT_EQ(clip->Name(), "counted");
  EXPECT_EQ(clip->Width(), 320);
  EXPECT_EQ(clip->Height(), 568);
  EXPECT_DOUBLE_EQ(clip->FrameRate(), 30);
  EXPECT_EQ(clip->FrameCount(), 30);
  EXPECT_DOUBLE_EQ(clip->Length(), 1.0);

  // A file that is not a video still yields a clip, with its name and a length of zero; the reason
  // goes to the log.
  auto broken = Await(VideoClip::LoadAsync(MediaPath("random.mp4")));
  EXPECT_EQ(broken->Name(), "random");
  EXPECT_EQ(broken->Length(), 0);
  EXPECT_TRUE(log.Contains("random.mp4 is not a playable video"));
}

TEST_F(VideoPlayerTest, PreparesAndPlaysByTheSteppedClock) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  int prepared = 0;
  player.PrepareCompleted.Connect(player, [&](VideoPlayer&) { ++prepared; });
  player.Prepare();
  // Opening counts as background work, so stepped frames wait for it; a prepared player that waits does not.
  EXPECT_GT(Scheduler::Get().BusyCount(), 0);
  // This asks for preparing a second time while the first opening is still under way. The single
  // PrepareCompleted counted below shows that both requests end in one opening.
  Prepare(player);
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(player.FrameCount(), 60);
  EXPECT_DOUBLE_EQ(player.FrameRate(), 30);
  EXPECT_DOUBLE_EQ(player.Length(), 2.0);
  EXPECT_EQ(player.Width(), 320);
  EXPECT_EQ(player.Height(), 568);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(Shown(player), 0);
  // Without a graphics device the picture stays on the CPU.
  EXPECT_EQ(player.GetTexture(), nullptr);

  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  // One second at 30 frames a second lands on frame 30, counted from 0.
  frames.StepSeconds(1.0);
  EXPECT_NEAR(player.Time(), 1.0, 1e-6);
  EXPECT_EQ(player.Frame(), 30);
  EXPECT_EQ(Shown(player), 30);

  player.Pause();
  // Half a second is 15 frames, so a clock that ran on through the pause would show frame 45.
  frames.StepSeconds(0.5);
  EXPECT_TRUE(player.IsPaused());
  EXPECT_EQ(Shown(player), 30);
}

TEST_F(VideoPlayerTest, PlaysEachContainerAndPixelLayout) {
  for (const char* file : {"counted.mp4", "counted.webm", "counted444.mp4"}) {
    SCOPED_TRACE(file);
    VideoPlayer& player = MakePlayer(file);
    Prepare(player);
    player.Play();
    // Half a second at 30 frames a second is frame 15 in each of the three files.
    frames.StepSeconds(0.5);
    EXPECT_EQ(player.Frame(), 15);
    EXPECT_EQ(Shown(player), 15);
    player.Stop();
  }
}

TEST_F(VideoPlayerTest, SeeksExactlyToFramesOnEitherSideOfKeyframes) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  Prepare(player);
  // Keyframes fall every 30 frames.
  for (int64_t frame : {45, 7, 59, 30, 29, 0, 31}) {
    SCOPED_TRACE(frame);
    // Frame() gives the target at once, while the picture follows some steps later. Frame 45 has
    // to be reached from the keyframe at 30 and frame 29 from the one at 0, while 30 is a keyframe
    // itself. The two extra steps show that a player that is not playing stays where it landed.
    player.SetFrame(frame);
    EXPECT_EQ(player.Frame(), frame);
    StepUntil([&] { return Shown(player) == frame; });
    frames.Step(2);
    EXPECT_EQ(player.Frame(), frame);
    EXPECT_EQ(Shown(player), frame);
  }
  // 1.51 * 30 = 45.3, so frame 45 is shown, but the time stays as set and is not snapped back to
  // the frame's start at 1.5.
  player.SetTime(1.51);
  StepUntil([&] { return Shown(player) == 45; });
  EXPECT_DOUBLE_EQ(player.Time(), 1.51);
}

TEST_F(VideoPlayerTest, ATimeSetBeforePreparingIsWhereItStarts) {
  VideoPlayer& player = MakePlayer("counted.webm");
  player.SetTime(0.5);
  // Play without Prepare opens the clip itself, and IsPlaying turns true once that is done. The
  // first picture seen is already 0.5 * 30 = 15, not frame 0.
  player.Play();
  StepUntil([&] { return player.IsPlaying(); });
  EXPECT_EQ(Shown(player), 15);
}

TEST_F(VideoPlayerTest, SpeedScalesTheClock) {
  struct Case {
    float speed;
    double seconds;
    int64_t frame;
  };
  // The frame is speed * seconds * 30: 2 * 0.5 * 30 = 30, 0.5 * 1 * 30 = 15 and 1.5 * 1 * 30 = 45.
  // A speed of 0 is allowed and holds the player on frame 0.
  for (auto [speed, seconds, frame] : {Case{2, 0.5, 30}, {0.5, 1.0, 15}, {1.5, 1.0, 45}, {0, 1.0, 0}}) {
    SCOPED_TRACE(speed);
    VideoPlayer& player = MakePlayer("counted.mp4");
    Prepare(player);
    player.SetPlaybackSpeed(speed);
    player.Play();
    frames.StepSeconds(seconds);
    EXPECT_EQ(player.Frame(), frame);
    EXPECT_EQ(Shown(player), frame);
    player.Stop();
  }
}

TEST_F(VideoPlayerTest, WaitingForEveryPictureKeepsTimeWhileTheDecoderKeepsUp) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  player.SetSkipOnDrop(false);
  std::vector<int64_t> ready;
  player.SetSendFrameReadyEvents(true);
  // Connected before preparing, so that a notice for frame 0 is counted among the 60.
  player.FrameReady.Connect(player, [&](VideoPlayer&, int64_t frame) { ready.push_back(frame); });
  Prepare(player);
  player.Play();
  frames.StepSeconds(1.0);
  EXPECT_EQ(Shown(player), 30);
  // Together with the first second this makes 2.1 seconds, just past the clip's 2.0, so the end is
  // reached once.
  frames.StepSeconds(1.1);
  EXPECT_EQ(ends, 1);
  // Not one picture was skipped.
  ASSERT_EQ(ready.size(), 60u);
  EXPECT_EQ(ready.back(), 59);
}

TEST_F(VideoPlayerTest, TheGameTimeScaleLeavesVideoAlone) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  Prepare(player);
  FrameTime::SetTimeScale(0.25f);
  player.Play();
  // A player that followed game time would have got only to 0.25 * 30 = 7.5, so to frame 7.
  frames.StepSeconds(1.0);
  EXPECT_EQ(Shown(player), 30);
}

TEST_F(VideoPlayerTest, StopsOnTheLastFrameAtTheEndAndPlayDoesNotRewind) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  Prepare(player);
  player.SetFrame(50);
  player.Play();
  // From frame 50 only 10 frames are left, a third of a second, so a full second surely runs into
  // the end.
  frames.StepSeconds(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsPaused());
  EXPECT_EQ(player.Frame(), 59);
  // The time goes on to the full length, although the last frame starts at 59 / 30 = 1.967.
  EXPECT_NEAR(player.Time(), 2.0, 1e-6);

  // At the end Play neither rewinds nor reports the end again; it takes a seek to get moving.
  player.Play();
  frames.StepSeconds(0.5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player.Frame(), 59);
  EXPECT_EQ(Shown(player), 59);

  // Moving off the end plays again.
  player.SetFrame(55);
  player.Play();
  frames.StepSeconds(0.5);
  EXPECT_EQ(ends, 2);
}

TEST_F(VideoPlayerTest, ALoopingPlayerGoesOnFromTheStart) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  player.SetLooping(true);
  // Starting at frame 50 brings the first loop after 10 frames instead of 60.
  player.SetFrame(50);
  player.Play();
  StepUntil([&] { return ends == 1; });
  EXPECT_TRUE(player.IsPlaying());
  // The clock waits at the start for its first picture, then runs on.
  StepUntil([&] { return Shown(player) == 0; });
  // Counting from the moment frame 0 is on show makes the result exact: 0.5 * 30 = 15. The second
  // pass is then far from its end, so ends stays at 1.
  frames.StepSeconds(0.5);
  EXPECT_EQ(Shown(player), 15);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, TwoPlayersRunAtOnce) {
  VideoPlayer& first = MakePlayer("counted.mp4", "first");
  VideoPlayer& second = MakePlayer("counted.webm", "second");
  Prepare(first);
  Prepare(second);
  first.Play();
  frames.StepSeconds(0.5);
  second.SetPlaybackSpeed(0.5);
  second.Play();
  frames.StepSeconds(0.5);
  // The first has run for 1.0 second, to frame 30. The second has run for 0.5 seconds at half
  // speed: 0.25 * 30 = 7.5, and the frame is rounded down to 7.
  EXPECT_EQ(Shown(first), 30);
  EXPECT_EQ(Shown(second), 7);
}

TEST_F(VideoPlayerTest, KeepsItsPictureTrueThroughAnyMixOfSeeksSpeedsAndPauses) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  Prepare(player);
  // A fixed seed repeats the same mix on each run, so a failure can be reproduced with the same
  // standard library.
  std::mt19937 random(11);
  // Both bounds of the distribution are inclusive, hence count - 1: pick(6) gives 0 to 5.
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  for (int round = 0; round < 60; ++round) {
    switch (pick(6)) {
      case 0:
        player.SetFrame(pick(60));
        break;
      case 1:
        // Gives 0 to 1.99 seconds, which stays below the clip's length of 2.
        player.SetTime(pick(200) / 100.0);
        break;
      case 2:
        player.Play();
        break;
      case 3:
        player.Pause();
        break;
      case 4:
        // Gives speeds from 0.5 to 4 in steps of a half.
        player.SetPlaybackSpeed(static_cast<float>(1 + pick(8)) / 2);
        break;
      case 5:
        player.SetLooping(pick(2) == 1);
        break;
    }
    frames.Step(1 + pick(8));
    // Once any seek has landed, the picture on show is the frame the player reports.
    StepUntil([&] { return Shown(player) == player.Frame(); });
    EXPECT_GE(player.Time(), 0);
    EXPECT_LE(player.Time(), player.Length());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, FrameReadyNoticesOnlyWhenAskedFor) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  std::vector<int64_t> ready;
  player.FrameReady.Connect(player, [&](VideoPlayer&, int64_t frame) { ready.push_back(frame); });
  Prepare(player);
  player.Play();
  // Pictures do change during this time, so the empty list shows that notices are off unless asked
  // for.
  frames.StepSeconds(0.2);
  EXPECT_TRUE(ready.empty());
  player.SetSendFrameReadyEvents(true);
  frames.StepSeconds(0.2);
  // 0.2 seconds hold about six pictures; asking for five leaves room for one at the edge.
  ASSERT_GE(ready.size(), 5u);
  EXPECT_TRUE(std::is_sorted(ready.begin(), ready.end()));
  EXPECT_EQ(ready.back(), player.Frame());
}

TEST_F(VideoPlayerTest, StoppingOrChangingTheClipClosesTheFile) {
  auto webm = Await(VideoClip::LoadAsync(MediaPath("counted.webm")));
  VideoPlayer& player = MakePlayer("counted.mp4");
  player.Play();
  StepUntil([&] { return player.IsPlaying(); });
  frames.StepSeconds(0.5);
  player.Stop();
  EXPECT_FALSE(player.IsPrepared());
  // Stop gives up the place as well as the file: the frame is -1 and the time 0, and the next Play
  // opens the clip again from frame 0.
  EXPECT_EQ(player.Frame(), -1);
  EXPECT_EQ(player.Time(), 0);
  player.Play();
  StepUntil([&] { return player.IsPlaying(); });
  EXPECT_EQ(Shown(player), 0);

  frames.StepSeconds(0.5);
  // Setting another clip while playing closes the old one but starts nothing. The time set next
  // applies to the new clip: 0.8 * 30 = 24, and a length of 1.0 tells it from the first clip,
  // which lasts 2.0.
  player.SetClip(webm);
  EXPECT_FALSE(player.IsPrepared());
  EXPECT_FALSE(player.IsPlaying());
  player.SetTime(0.8);
  player.Play();
  StepUntil([&] { return player.IsPlaying(); });
  EXPECT_DOUBLE_EQ(player.Length(), 1.0);
  EXPECT_EQ(Shown(player), 24);
}

TEST_F(VideoPlayerTest, PlaysOnAwakeWhenEnabledWithASourceAndStopsWhenDisabled) {
  // The node starts inactive, so the clip is in place before the player wakes. Play on awake keeps
  // its default here, unlike in MakePlayer, and Play is never called.
  Node& node = Root().AddChild("holder", false);
  VideoPlayer& player = node.Add<VideoPlayer>();
  player.SetClip(Await(VideoClip::LoadAsync(MediaPath("counted.mp4"))));
  node.SetActive(true);
  StepUntil([&] { return player.IsPlaying(); });
  node.SetActive(false);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsPrepared());
}

TEST_F(VideoPlayerTest, PlaysALocalFileByUrl) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  // The clip from MakePlayer stays set, so the source has to decide between the two. A length of
  // 1.0 belongs to the file named by the URL; the clip would give 2.0.
  player.SetSource(VideoSource::Url);
  player.SetUrl("file://" + MediaPath("counted.webm"));
  Prepare(player);
  EXPECT_DOUBLE_EQ(player.Length(), 1.0);
}

TEST_F(VideoPlayerTest, BadSourcesFailToPrepareWithAReason) {
  struct Case {
    const char* url;
    const char* reason;
  };
  for (auto [url, reason] : {Case{"empty.mp4", ""},
                             {"truncated.mp4", ""},
                             {"random.mp4", ""},
                             {"missing.mp4", ""},
                             {"http://example.com/video.mp4", "not a local file"},
                             {"file://relative/video.mp4", "not a local file"},
                             {"tone.wav", ""}}) {
    SCOPED_TRACE(url);
    // Without this the message of the previous case would end the wait below at once and spoil the
    // count of one.
    errors.clear();
    VideoPlayer& player = MakePlayer("counted.mp4");
    // The player still holds a good clip, so falling back to it would prepare and fail the case.
    player.SetSource(VideoSource::Url);
    std::string source = url;
    // Bare file names are looked up among the test media; anything with a scheme is passed on as
    // it stands.
    player.SetUrl(source.find("://") == std::string::npos ? MediaPath(source) : source);
    player.Play();
    StepUntil([&] { return !errors.empty() || player.IsPrepared(); });
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors.front().empty());
    EXPECT_NE(errors.front().find(reason), std::string::npos) << errors.front();
    player.GetNode().Destroy();
  }
  EXPECT_FALSE(log.Errors().empty());
}

using VideoSoundTest = VideoPlayerTest;
using testing::AUDIBLE;
using testing::MixPeak;
using testing::QUIET;

TEST_F(VideoSoundTest, TheSoundStaysWithThePicture) {
  for (float speed : {1.f, 2.f, 0.5f}) {
    SCOPED_TRACE(speed);
    VideoPlayer& player = MakePlayer("counted.mp4");
    Prepare(player);
    player.SetPlaybackSpeed(speed);
    player.Play();
    // Dividing by the speed brings each pass to 0.7 seconds of the clip, after 0.7, 0.35 and 1.4
    // stepped seconds.
    frames.StepSeconds(0.7 / speed);
    ASSERT_TRUE(player.AudioTime().has_value());
    // Sound and picture may differ by one picture at most, 1 / 30 = 0.033 seconds.
    EXPECT_NEAR(*player.AudioTime(), player.Time(), 1.0 / player.FrameRate());
    EXPECT_GT(MixPeak(), AUDIBLE);
    player.Stop();
    frames.Step();
  }
}

TEST_F(VideoSoundTest, TwoPlayersEachKeepTheirSoundInStep) {
  VideoPlayer& first = MakePlayer("counted.mp4", "first");
  VideoPlayer& second = MakePlayer("counted.webm", "second");
  Prepare(first);
  Prepare(second);
  first.Play();
  frames.StepSeconds(0.3);
  // The late start puts the two clocks 0.3 seconds apart, at 0.8 and 0.5, so sound that followed
  // the wrong player would miss by far more than one picture.
  second.Play();
  frames.StepSeconds(0.5);
  for (VideoPlayer* player : {&first, &second}) {
    SCOPED_TRACE(player->GetNode().Name());
    ASSERT_TRUE(player->AudioTime().has_value());
    EXPECT_NEAR(*player->AudioTime(), player->Time(), 1.0 / player->FrameRate());
  }
}

TEST_F(VideoSoundTest, StaysInStepThroughAnyMixOfSeeksSpeedsAndPauses) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  // Without looping a round could run into the end, where Play does not move on and the wait for
  // sound would fail.
  player.SetLooping(true);
  Prepare(player);
  std::mt19937 random(5);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  for (int round = 0; round < 30; ++round) {
    switch (pick(3)) {
      case 0:
        player.SetFrame(pick(50));
        break;
      case 1:
        player.Pause();
        frames.Step(1 + pick(5));
        break;
      case 2:
        player.SetPlaybackSpeed(static_cast<float>(1 + pick(4)) / 2);
        break;
    }
    player.Play();
    frames.StepSeconds(0.25);
    // Right after a loop the sound waits a frame or two for the first picture; then it is back, in step.
    StepUntil([&] { return player.AudioTime().has_value(); });
    EXPECT_NEAR(*player.AudioTime(), player.Time(), 1.0 / player.FrameRate());
  }
}

TEST_F(VideoSoundTest, SeeksAndPausesCarryTheSoundAlong) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  Prepare(player);
  player.Play();
  frames.StepSeconds(0.3);
  player.SetFrame(45);
  // Frame 45 is at 1.5 seconds, so the clock is now near 1.7. Sound that had missed the seek would
  // be near 0.5. The last stretch after the pause ends near 1.9, still inside the clip.
  frames.StepSeconds(0.2);
  ASSERT_TRUE(player.AudioTime().has_value());
  EXPECT_NEAR(*player.AudioTime(), player.Time(), 1.0 / player.FrameRate());
  player.Pause();
  frames.Step(2);
  EXPECT_LT(MixPeak(), QUIET);
  player.Play();
  frames.StepSeconds(0.2);
  ASSERT_TRUE(player.AudioTime().has_value());
  EXPECT_NEAR(*player.AudioTime(), player.Time(), 1.0 / player.FrameRate());
}

TEST_F(VideoSoundTest, MutingTheTrackOrTurningOutputOffSilencesIt) {
  VideoPlayer& player = MakePlayer("counted.mp4");
  Prepare(player);
  player.Play();
  frames.StepSeconds(0.3);
  EXPECT_GT(MixPeak(), AUDIBLE);
  player.SetDirectAudioMute(0, true);
  frames.Step(3);
  EXPECT_LT(MixPeak(), QUIET);
  // Muted sound keeps time, so unmuting is heard in step at once.
  player.SetDirectAudioMute(0, false);
  frames.Step(2);
  EXPECT_GT(MixPeak(), AUDIBLE);
  EXPECT_NEAR(*player.AudioTime(), player.Time(), 1.0 / player.FrameRate());
  // Turning the output off differs from muting: there is no audio time at all, while the picture
  // plays on.
  player.SetAudioOutputMode(VideoAudioOutput::None);
  frames.Step(2);
  EXPECT_LT(MixPeak(), QUIET);
  EXPECT_FALSE(player.AudioTime().has_value());
  EXPECT_TRUE(player.IsPlaying());
}

}  // namespace
}  // namespace lorimend
