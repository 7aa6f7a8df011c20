#include "game/playback/video/ZB_VideoController.h"

#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "testing/MediaTesting.h"
#include "testing/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::DrawnFrameNumber;
using testing::FRAME_LIMIT;
using testing::MediaPath;
using StartToken = ZB_VideoController::StartToken;

constexpr double FRAME = testing::SteppedFrames::FRAME_SECONDS;

// The controller over two bare players, each under its own canvas group, as the game scene has them.
class VideoControllerTest : public testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    Node& holder = Root().AddChild("video", false);
    for (int index : {0, 1}) {
      Node& node = holder.AddChild(index == 0 ? "playerA" : "playerB");
      groups[index] = &node.Add<CanvasGroup>();
      players[index] = &node.Add<VideoPlayer>();
      players[index]->SetPlayOnAwake(false);
    }
    controller = &holder.Add<ZB_VideoController>();
    controller->playerA = players[0];
    controller->playerB = players[1];
    controller->cgA = groups[0];
    controller->cgB = groups[1];
    holder.SetActive(true);
    twoSeconds = Await(VideoClip::LoadAsync(MediaPath("counted.mp4")));
    oneSecond = Await(VideoClip::LoadAsync(MediaPath("counted.webm")));
  }

  // Options that write down what the request reports.
  ZB_VideoController::PlayOptions Heard(const std::string& name) {
    ZB_VideoController::PlayOptions options;
    options.onPrepared = [this, name] { events.push_back(name + " prepared"); };
    options.onPlaying = [this, name] { events.push_back(name + " playing"); };
    options.onFailed = [this, name](const std::string& reason) { events.push_back(name + " failed: " + reason); };
    return options;
  }
  bool Heard(const std::string& name, const std::string& what) const {
    return std::find(events.begin(), events.end(), name + " " + what) != events.end();
  }
  // Starts a video and steps until it is on screen; the end callback counts into ends.
  template <typename Source>
  StartToken Show(const Source& source, ZB_VideoController::PlayOptions options) {
    events.clear();
    StartToken start = controller->Play(source, std::move(options));
    EXPECT_TRUE(controller->SetOnEnded(start, [this] { ++ends; }));
    StepUntil([&] { return Heard("video", "playing"); });
    return start;
  }
  void StepUntil(const std::function<bool()>& done, int limit = FRAME_LIMIT) {
    for (int frame = 0; frame < limit && !done(); ++frame) frames.Step();
    ASSERT_TRUE(done());
  }
  static int Shown(const VideoPlayer* player) {
    return player && player->CurrentFrame() ? DrawnFrameNumber(*player->CurrentFrame()) : -1;
  }
  int Count(std::string_view text) const {
    auto lines = log.Lines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

  // A clip loaded from a file that was then deleted, so that it can no longer be prepared.
  std::shared_ptr<VideoClip> VanishedClip() {
    testing::TempFolder folder;
    const auto file = folder / "gone.mp4";
    std::filesystem::copy_file(MediaPath("counted.mp4"), file);
    std::shared_ptr<VideoClip> clip = Await(VideoClip::LoadAsync(file.string()));
    std::filesystem::remove(file);
    return clip;
  }

  VideoPlayer* players[2] = {};
  CanvasGroup* groups[2] = {};
  ZB_VideoController* controller = nullptr;
  std::shared_ptr<VideoClip> twoSeconds;  // 60 frames at 30 a second
  std::shared_ptr<VideoClip> oneSecond;   // 30 frames
  std::vector<std::string> events;
  int ends = 0;
};

TEST_F(VideoControllerTest, StartsOnTheStandbyAndSwapsOnItsFirstFreshPicture) {
  EXPECT_EQ(ZB_VideoController::Instance(), controller);
  auto options = Heard("video");
  options.trimIn = 0.5f;
  StartToken first = controller->Play(twoSeconds, options);
  EXPECT_NE(first, 0u);
  EXPECT_EQ(controller->Active(), players[0]);
  EXPECT_EQ(groups[1]->Alpha(), 0);
  StepUntil([&] { return Heard("video", "playing"); });
  EXPECT_EQ(events, (std::vector<std::string>{"video prepared", "video playing"}));
  // The picture at the trim-in point, never the file's first one.
  EXPECT_EQ(controller->Active(), players[1]);
  EXPECT_EQ(Shown(players[1]), 15);
  EXPECT_GE(groups[1]->Alpha(), 0.35f);
  EXPECT_LT(groups[1]->Alpha(), 1);
  frames.StepSeconds(0.8);
  EXPECT_FLOAT_EQ(groups[1]->Alpha(), 1);
  EXPECT_FLOAT_EQ(groups[0]->Alpha(), 0);

  // The next request's trim-out is already past, yet the video on screen plays on until the swap.
  bool outgoingPlayed = false;
  auto cut = Heard("next");
  cut.fade = false;
  cut.trimOut = 0.3f;
  cut.onPlaying = [&] { outgoingPlayed = players[1]->IsPlaying(); };
  controller->Play(oneSecond, cut);
  StepUntil([&] { return controller->Active() == players[0]; });
  EXPECT_TRUE(outgoingPlayed);
  EXPECT_FLOAT_EQ(groups[0]->Alpha(), 1);
  EXPECT_FLOAT_EQ(groups[1]->Alpha(), 0);
  EXPECT_FALSE(players[1]->IsPrepared());
  EXPECT_TRUE(log.Contains("[STUCK][VP] Starting video 'counted' (play 0.50s→end, loop:no, sound:on)"));
  EXPECT_TRUE(log.Contains("[STUCK][VP] Starting video 'counted' (play 0.00s→0.30s, loop:no, sound:on)"));
}

TEST_F(VideoControllerTest, WithoutAVideoNothingChanges) {
  StartToken shown = Show(twoSeconds, Heard("video"));
  for (int form = 0; form < 2; ++form) {
    events.clear();
    StartToken answered = form == 0 ? controller->Play(std::shared_ptr<VideoClip>(), Heard("none"))
                                    : controller->Play(std::string(), Heard("none"));
    EXPECT_EQ(events, (std::vector<std::string>{"none prepared", "none playing"}));
    EXPECT_EQ(answered, shown);
    EXPECT_TRUE(controller->HasOnEnded());
    EXPECT_EQ(controller->Active(), players[1]);
    EXPECT_TRUE(players[1]->IsPlaying());
  }
}

TEST_F(VideoControllerTest, TrimInAndSpeedOfARequest) {
  struct Case {
    float trimIn, speed;
    int firstFrame, framesInHalfASecond;
  };
  for (auto [trimIn, speed, firstFrame, moved] :
       {Case{-1, 1, 0, 15}, {0, 1, 0, 15}, {0.5f, 1, 15, 15}, {0, 0, 0, 15}, {0, -2, 0, 15}, {0, 2, 0, 30}}) {
    // Without a seek the first fresh picture is the one after the file's first.
    SCOPED_TRACE(::testing::Message() << trimIn << " " << speed);
    auto options = Heard("video");
    options.trimIn = trimIn;
    options.playbackSpeed = speed;
    options.fade = false;
    Show(twoSeconds, options);
    EXPECT_GE(Shown(controller->Active()), firstFrame);
    EXPECT_LE(Shown(controller->Active()), firstFrame + (trimIn > 0 ? 0 : 2));
    int64_t start = controller->Active()->Frame();
    frames.StepSeconds(0.5);
    EXPECT_NEAR(controller->Active()->Frame() - start, moved, 1);
  }
}

TEST_F(VideoControllerTest, EndsOnceAtThePlannedEndOrAtTheMediasEnd) {
  struct Case {
    float trimOut;
    double endsAt;
    bool callbackKept;
  };
  // A trim-out within 0.15 s of the end is the end itself.
  for (auto [trimOut, endsAt, kept] : {Case{1.0f, 0.95, false}, {1.8f, 1.75, false}, {1.9f, 2.0, true}}) {
    SCOPED_TRACE(trimOut);
    ends = 0;
    auto options = Heard("video");
    options.trimOut = trimOut;
    Show(twoSeconds, options);
    StepUntil([&] { return ends > 0; });
    double position = controller->CurrentTime();
    EXPECT_GE(position, endsAt - 1e-6);
    EXPECT_LT(position, endsAt + 2 * FRAME);
    EXPECT_FALSE(controller->Active()->IsPlaying());
    EXPECT_EQ(controller->HasOnEnded(), kept);
    // Playing on past the point again tells nobody.
    controller->Resume();
    frames.StepSeconds(0.5);
    EXPECT_EQ(ends, 1);
  }
  EXPECT_TRUE(
      log.Contains("[STUCK][VP] Video 'counted' reached its planned end (1.00s) → telling the story to continue"));
  EXPECT_TRUE(log.Contains("reached its planned end (1.00s) — story was already told earlier"));
  EXPECT_TRUE(log.Contains("[STUCK][VP] Video 'counted' finished playing → telling the story to continue"));
}

TEST_F(VideoControllerTest, OnlyTheLatestRequestIsHeard) {
  StartToken first = controller->Play(twoSeconds, Heard("first"));
  StartToken second = controller->Play(oneSecond, Heard("second"));
  EXPECT_FALSE(controller->SetOnEnded(first, [this] { ++ends; }));
  EXPECT_TRUE(controller->SetOnEnded(second, [this] { ++ends; }));
  StepUntil([&] { return Heard("second", "playing"); });
  EXPECT_EQ(events, (std::vector<std::string>{"second prepared", "second playing"}));
  EXPECT_EQ(controller->Active()->Clip(), oneSecond);
  StepUntil([&] { return ends == 1; });
}

TEST_F(VideoControllerTest, AFailedStartLeavesThePictureOnScreenAndItsNewWindowUnused) {
  auto shown = Heard("video");
  shown.loop = false;
  Show(twoSeconds, shown);
  frames.StepSeconds(0.5);
  const std::string missing = "file://" + MediaPath("no-such-video.mp4");
  events.clear();
  auto options = Heard("broken");
  options.trimOut = 0.3f;
  controller->Play(missing, options);
  EXPECT_TRUE(controller->SetOnEnded(controller->CurrentStart(), [this] { ++ends; }));
  StepUntil([&] { return !events.empty(); });
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].starts_with("broken failed: URL prepare failed for " + missing + ": errorReceived: "))
      << events[0];
  EXPECT_TRUE(log.Contains("[ZB_VideoController] URL prepare failed for " + missing));
  EXPECT_TRUE(log.Contains("| active=name=playerB source=Clip clip=counted"));
  // The old video plays through the new trim-out and to its own end, and does not end the story.
  EXPECT_EQ(controller->Active(), players[1]);
  EXPECT_TRUE(players[1]->IsPlaying());
  frames.StepSeconds(2);
  EXPECT_EQ(Shown(players[1]), 59);
  EXPECT_FALSE(players[1]->IsPlaying());
  EXPECT_EQ(ends, 0);
}

// A clip whose file went away after it was loaded fails as the URL form does, in its own words.
TEST_F(VideoControllerTest, AClipThatCannotBePreparedFailsTheStart) {
  std::shared_ptr<VideoClip> gone = VanishedClip();
  ASSERT_NE(gone, nullptr);
  controller->Play(gone, Heard("gone"));
  StepUntil([&] { return !events.empty(); }, 15 * 60);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].starts_with("gone failed: clip prepare failed for " + gone->Name() + ": ")) << events[0];
  EXPECT_TRUE(log.Contains("[ZB_VideoController] clip prepare failed for " + gone->Name()));
}

// A segment that waits for its start tap opens on its first picture, and the tap's Play moves on from it.
TEST_F(VideoControllerTest, AStillHoldsTheTrimInPictureUntilThePlayThatFollows) {
  Show(oneSecond, Heard("video"));
  controller->ShowStill(twoSeconds, 0.5f);
  StepUntil([&] { return controller->Active() == players[0]; });
  EXPECT_EQ(Shown(players[0]), 15);
  EXPECT_FLOAT_EQ(groups[0]->Alpha(), 1);
  EXPECT_FLOAT_EQ(groups[1]->Alpha(), 0);
  EXPECT_FALSE(players[1]->IsPrepared());
  // A still is no video that stalls or ends: however long the player looks at it, nothing moves and nobody hears.
  frames.StepSeconds(5);
  EXPECT_EQ(Shown(players[0]), 15);
  EXPECT_FALSE(players[0]->IsPlaying());
  EXPECT_EQ(Count("[STUCK] PROBLEM"), 0);
  EXPECT_EQ(ends, 0);

  auto options = Heard("video");
  options.trimIn = 0.5f;
  Show(twoSeconds, options);
  EXPECT_EQ(controller->Active(), players[1]);
  EXPECT_NEAR(Shown(players[1]), 15, 1);
  StepUntil([&] { return ends == 1; });
}

// Asked for while the picture on screen still fades in: that picture stays, whole.
TEST_F(VideoControllerTest, AStillThatCannotBePreparedLeavesThePictureAndIsLogged) {
  Show(oneSecond, Heard("video"));
  ASSERT_LT(groups[1]->Alpha(), 1);
  std::shared_ptr<VideoClip> gone = VanishedClip();
  ASSERT_NE(gone, nullptr);
  controller->ShowStill(gone, 0);
  StepUntil([&] { return log.Contains("[ZB_VideoController] no still of " + gone->Name()); }, 15 * 60);
  EXPECT_EQ(controller->Active(), players[1]);
  EXPECT_FLOAT_EQ(groups[1]->Alpha(), 1);
}

TEST_F(VideoControllerTest, AVideoThatComesOnDuringAPauseWaitsForResume) {
  Show(twoSeconds, Heard("video"));
  events.clear();
  controller->Play(oneSecond, Heard("video"));
  controller->Pause();
  StepUntil([&] { return Heard("video", "playing"); });
  EXPECT_EQ(controller->Active(), players[0]);
  EXPECT_TRUE(controller->IsExplicitlyPaused());
  // A pause of any length is the game's own: the watchdog leaves it alone.
  frames.StepSeconds(5);
  EXPECT_FALSE(players[0]->IsPlaying());
  EXPECT_LE(Shown(players[0]), 2);
  EXPECT_EQ(Count("[STUCK] PROBLEM"), 0);
  controller->Resume();
  frames.StepSeconds(0.5);
  EXPECT_TRUE(players[0]->IsPlaying());
  EXPECT_NEAR(Shown(players[0]), 16, 2);
}

TEST_F(VideoControllerTest, ALoopWindowPlaysItsFirstPassThenCrossfadesToFreshCopies) {
  controller->loopFadeDuration = 0.4f;
  auto options = Heard("video");
  options.loop = true;
  options.loopTrimIn = 0.5f;
  options.loopTrimOut = 1.5f;
  Show(twoSeconds, options);
  VideoPlayer* firstCopy = controller->Active();
  // The first pass plays to the trim end, then jumps to the window start on the same player.
  double highest = 0;
  StepUntil([&] {
    highest = std::max(highest, controller->PositionSeconds(firstCopy));
    return controller->CurrentTime() < highest - 1;
  });
  EXPECT_GE(highest, 1.9);
  EXPECT_EQ(controller->Active(), firstCopy);
  EXPECT_NEAR(controller->CurrentTime(), 0.5, 2 * FRAME);

  // Within the window's last 0.4 s a fresh copy at the window start takes over.
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    VideoPlayer* current = controller->Active();
    StepUntil([&] { return controller->Active() != current; });
    EXPECT_GT(controller->PositionSeconds(current), 1.1 - 1e-6);
    EXPECT_LE(controller->PositionSeconds(current), 1.5);
    EXPECT_NEAR(Shown(controller->Active()), 15, 1);
  }
  EXPECT_TRUE(log.Contains("[STUCK][VP] Loop restarted smoothly — fresh copy of 'counted' now on screen"));
  EXPECT_EQ(ends, 0);

  // Stopping the loop plays the pass on to the trim end, past the window end, and then ends once.
  controller->StopLooping();
  EXPECT_FALSE(controller->IsLooping());
  StepUntil([&] { return ends == 1; });
  EXPECT_NEAR(controller->CurrentTime(), 2.0, FRAME);
  frames.StepSeconds(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoControllerTest, ALoopWithoutAWindowStartsEachCopyAtTheTrimIn) {
  controller->loopFadeDuration = 0.3f;
  auto options = Heard("video");
  options.loop = true;
  options.trimIn = 0.2f;
  Show(oneSecond, options);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    VideoPlayer* current = controller->Active();
    StepUntil([&] { return controller->Active() != current; });
    EXPECT_GT(controller->PositionSeconds(current), 0.7 - 1e-6);
    EXPECT_NEAR(Shown(controller->Active()), 6, 1);
  }
  EXPECT_EQ(ends, 0);
}

// A start abandoned after its Play leaves the standby holding the same clip, playing on from its own trim-in.
TEST_F(VideoControllerTest, AReusedStandbyStartsAtTheNewRequestsTrimIn) {
  Show(twoSeconds, Heard("video"));
  auto abandoned = Heard("abandoned");
  abandoned.trimIn = 0.5f;
  controller->Play(oneSecond, abandoned);
  StepUntil([&] { return controller->Standby()->IsPlaying(); });
  ASSERT_NE(controller->Active()->Clip(), oneSecond);
  auto options = Heard("video");
  options.fade = false;
  Show(oneSecond, options);
  EXPECT_LE(Shown(controller->Active()), 2);
  StepUntil([&] { return ends == 1; });
}

TEST_F(VideoControllerTest, AThrowingOnPreparedIsLoggedAndTheStartGoesOn) {
  for (bool standard : {true, false}) {
    SCOPED_TRACE(standard);
    auto options = Heard("video");
    options.onPrepared = [standard] {
      if (standard) throw std::runtime_error("broken callback");
      throw 7;
    };
    Show(twoSeconds, options);
    EXPECT_TRUE(controller->Active()->IsPlaying());
  }
  EXPECT_TRUE(log.Contains("[ZB_VideoController] onPrepared threw: broken callback"));
  EXPECT_TRUE(log.Contains("[ZB_VideoController] onPrepared threw: unknown exception"));
}

// The start's own fade outlasts the loop window, so no crossfade can begin inside it.
TEST_F(VideoControllerTest, ALoopWhoseFadeWindowWentByJumpsBackAtTheWindowEnd) {
  controller->loopFadeDuration = 0.3f;
  auto options = Heard("video");
  options.loop = true;
  options.loopTrimIn = 0.2f;
  options.loopTrimOut = 0.6f;
  options.customFadeDur = 4;
  Show(twoSeconds, options);
  StepUntil([&] { return controller->CurrentTime() > 1.5; });
  StepUntil([&] { return controller->CurrentTime() < 1; });
  double highest = 0;
  for (int frame = 0; frame < 45; ++frame) {
    frames.Step();
    highest = std::max(highest, static_cast<double>(controller->CurrentTime()));
  }
  EXPECT_LE(highest, 0.6 + 2 * FRAME);
  EXPECT_EQ(ends, 0);
}

// The file goes away under a looping video: the fresh copy cannot be prepared, the old one stays on screen and loops
// from the end notice.
TEST_F(VideoControllerTest, ALoopCopyThatFailsToPrepareLeavesTheOldCopyLoopingOnScreen) {
  testing::TempFolder folder;
  const auto file = folder / "clip.webm";
  std::filesystem::copy_file(MediaPath("counted.webm"), file);
  controller->loopFadeDuration = 0.3f;
  auto options = Heard("video");
  options.loop = true;
  options.fade = false;
  Show("file://" + file.string(), options);
  std::filesystem::rename(file, folder / "away.webm");
  VideoPlayer* shown = controller->Active();
  StepUntil([&] { return Count("[ZB_VideoController] loop URL prepare failed: ") > 0; });
  StepUntil([&] { return Count("finished a loop pass → restarting the loop from 0.00s") > 0; });
  EXPECT_EQ(controller->Active(), shown);
  EXPECT_TRUE(shown->IsPlaying());
  EXPECT_LT(controller->CurrentTime(), 0.2);
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoControllerTest, StoppingTheLoopDuringTheFirstPassEndsAtTheTrimEnd) {
  auto options = Heard("video");
  options.loop = true;
  options.loopTrimIn = 0.5f;
  options.loopTrimOut = 1.5f;
  Show(twoSeconds, options);
  frames.StepSeconds(0.3);
  controller->StopLooping();
  StepUntil([&] { return ends == 1; });
  EXPECT_NEAR(controller->CurrentTime(), 2.0, FRAME);
  frames.StepSeconds(1);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoControllerTest, APlayerThatStopsByItselfMidSceneIsPlayedAgain) {
  struct Case {
    double stopAt;
    bool playedAgain;
  };
  // Within 0.2 s of the end a stop is the end.
  for (auto [stopAt, playedAgain] : {Case{1.0, true}, {1.85, false}}) {
    SCOPED_TRACE(stopAt);
    Show(twoSeconds, Heard("video"));
    StepUntil([&] { return controller->CurrentTime() >= stopAt; });
    controller->Active()->Pause();
    frames.StepSeconds(1.4);
    EXPECT_FALSE(controller->Active()->IsPlaying());
    frames.StepSeconds(0.2);
    EXPECT_EQ(controller->Active()->IsPlaying(), playedAgain);
  }
  EXPECT_EQ(Count("STOPPED by itself mid-scene at 1.0"), 1);
}

TEST_F(VideoControllerTest, AFrozenPictureIsKickedTwiceThenReloaded) {
  Show(twoSeconds, Heard("video"));
  frames.StepSeconds(0.3);
  // A player that says it plays while neither its clock nor its picture moves.
  controller->Active()->SetPlaybackSpeed(0);
  const double frozenAt = controller->CurrentTime();
  struct Check {
    double seconds;
    int kicks, restarts;
  };
  double elapsed = 0;
  for (auto [seconds, kicks, restarts] : {Check{1.2, 0, 0}, {1.35, 1, 0}, {2.6, 2, 0}, {3.7, 2, 0}, {3.85, 2, 1}}) {
    SCOPED_TRACE(seconds);
    frames.StepSeconds(seconds - elapsed);
    elapsed = seconds;
    EXPECT_EQ(Count("quick pause+play kick"), kicks);
    EXPECT_EQ(Count("doing a FULL RESTART"), restarts);
  }
  StepUntil([&] { return Count("[STUCK] Full video restart finished") == 1; });
  EXPECT_NEAR(controller->CurrentTime(), frozenAt, FRAME);
  // Two seconds of grace, then the count starts again.
  frames.StepSeconds(3.1);
  EXPECT_EQ(Count("quick pause+play kick"), 2);
  frames.StepSeconds(0.3);
  EXPECT_EQ(Count("fix attempt #1"), 2);
  EXPECT_EQ(ends, 0);
}

// A decoder that never comes back from a reload: the file went away under a frozen player.
TEST_F(VideoControllerTest, TwoReloadsThatTimeOutInARowSkipTheVideo) {
  for (bool comesBack : {false, true}) {
    SCOPED_TRACE(comesBack);
    testing::TempFolder folder;
    const auto file = folder / "clip.mp4";
    std::filesystem::copy_file(MediaPath("counted.mp4"), file);
    ends = 0;
    Show("file://" + file.string(), Heard("video"));
    frames.StepSeconds(0.3);
    controller->Active()->SetPlaybackSpeed(0);
    std::filesystem::rename(file, folder / "away.mp4");
    const double timeout = ZB_VideoController::PREPARE_TIMEOUT_SECONDS + 3 * FRAME;
    int restarts = Count("doing a FULL RESTART");
    StepUntil([&] { return Count("doing a FULL RESTART") > restarts; }, 5 * 60);
    if (comesBack) {
      // Back once the first reload has failed to open it: the second finds it, and the failures count from 0 again.
      int failures = Count("cannot play");
      StepUntil([&] { return Count("cannot play") > failures; });
      std::filesystem::rename(folder / "away.mp4", file);
      StepUntil([&] { return Count("Full video restart finished") == 1; }, 13 * 60);
      std::filesystem::rename(file, folder / "away.mp4");
      restarts = Count("doing a FULL RESTART");
      StepUntil([&] { return Count("doing a FULL RESTART") > restarts; }, 8 * 60);
    }
    frames.StepSeconds(timeout);
    EXPECT_EQ(ends, 0);
    frames.StepSeconds(timeout);
    EXPECT_EQ(ends, 1);
    frames.StepSeconds(5);
    EXPECT_EQ(ends, 1);
  }
  EXPECT_EQ(Count("[STUCK] Video decoder is not recovering (2 full restarts failed) — SKIPPING this video"), 2);
}

TEST_F(VideoControllerTest, FadingOutDimsTheActivePicture) {
  struct Case {
    float duration, alphaAfterIt;
  };
  for (auto [duration, alpha] : {Case{0, 0.5f}, {0.5f, 0.6f}}) {
    SCOPED_TRACE(duration);
    auto options = Heard("video");
    options.fade = false;
    Show(twoSeconds, options);
    controller->FadeOutActive(duration);
    frames.StepSeconds(duration);
    EXPECT_NEAR(controller->ActiveGroup()->Alpha(), alpha, 1e-4);
  }
}

TEST_F(VideoControllerTest, AfterAResetTheNextVideoComesOnThePlayerB) {
  Show(twoSeconds, Heard("video"));
  Show(oneSecond, Heard("video"));
  EXPECT_EQ(controller->Active(), players[0]);
  controller->Pause();
  controller->ResetAll();
  EXPECT_EQ(controller->CurrentStart(), 0u);
  EXPECT_FALSE(controller->IsExplicitlyPaused());
  EXPECT_FALSE(controller->HasOnEnded());
  for (int index : {0, 1}) {
    EXPECT_FALSE(players[index]->IsPrepared());
    EXPECT_EQ(players[index]->Clip(), nullptr);
    EXPECT_EQ(groups[index]->Alpha(), 0);
  }
  EXPECT_EQ(controller->Active(), players[0]);
  Show(twoSeconds, Heard("video"));
  EXPECT_EQ(controller->Active(), players[1]);
}

}  // namespace
}  // namespace lorimend
