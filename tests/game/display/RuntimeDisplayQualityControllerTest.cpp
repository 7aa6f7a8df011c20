/*
 * Tests how the display quality controller picks a resolution tier from measured frame times. The
 * tier rules are checked first as plain functions, then a real controller runs beside a looping
 * video while the test feeds frames of a chosen length through a stepped clock. The controller
 * warms up, measures a window, may try a neighbouring tier, lets it settle and then keeps it or
 * goes back. Watch records the tiers and status texts along the way, and the preferences store
 * shows what would survive a restart.
 */
#include "game/display/RuntimeDisplayQualityController.h"

#include "engine/core/Scheduler.h"
#include "engine/io/Preferences.h"
#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/video/ZB_VideoController.h"
#include "services/core/ServicePreferences.h"
#include "testing/LogCapture.h"
#include "testing/MediaTesting.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using Controller = RuntimeDisplayQualityController;
using testing::MediaPath;

// Turns milliseconds into the seconds the clock takes: 32 * MS is 0.032.
constexpr double MS = 0.001;

TEST(DisplayQualityTiers, RulesOfTheFourTiers) {
  struct Case {
    int percent, normalized, lower, higher;
  };
  // Normalising picks the nearest tier: 93 is closer to 100, 92 closer to 85. The neighbours are
  // searched from the raw value, not from the normalised one: 83 normalises to 85, yet its next
  // higher tier is 85 and not 100. At the ends, 100 and 75 are their own neighbours.
  for (auto [percent, normalized, lower, higher] :
       {Case{100, 100, 85, 100}, Case{93, 100, 85, 100}, Case{92, 85, 85, 100}, Case{85, 85, 80, 100},
        Case{83, 85, 80, 85}, Case{80, 80, 75, 85}, Case{78, 80, 75, 80}, Case{77, 75, 75, 80}, Case{75, 75, 75, 80}}) {
    SCOPED_TRACE(percent);
    EXPECT_EQ(Controller::NormalizePercent(percent), normalized);
    EXPECT_EQ(Controller::NextLowerPercent(percent), lower);
    EXPECT_EQ(Controller::NextHigherPercent(percent), higher);
  }
  EXPECT_EQ(Controller::ForcedPercent(OverrideMode::Auto), 100);
  EXPECT_EQ(Controller::ForcedPercent(OverrideMode::Force80), 80);
  // A mode value without a name goes to the nearest tier, so 90 forces 85 although 90 itself is
  // not a supported percentage.
  EXPECT_EQ(Controller::ForcedPercent(static_cast<OverrideMode>(90)), 85);
  EXPECT_FALSE(Controller::IsSupportedPercent(90));

  // Starts from another mode so that the failed parse below can be seen to reset it to Auto.
  // Labels are matched with their letter case.
  OverrideMode mode = OverrideMode::Force100;
  EXPECT_TRUE(Controller::TryParseModeLabel("Force 80%", mode));
  EXPECT_EQ(mode, OverrideMode::Force80);
  EXPECT_FALSE(Controller::TryParseModeLabel("force 80%", mode));
  EXPECT_EQ(mode, OverrideMode::Auto);
  EXPECT_EQ(Controller::ModeLabel(static_cast<OverrideMode>(42)), "Auto");

  EXPECT_EQ(Controller::Percentile({}, 0.5f), 0);
  // The percentile is one of the samples, never a value between two: half of ten is rank 5, so the
  // median is 5 and not 5.5.
  std::vector<float> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(Controller::Percentile(ten, 0.5f), 5);
  EXPECT_EQ(Controller::Percentile(ten, 0.9f), 9);

  // More points mean a weaker device. The lowest memory and core figures score 6 and the highest
  // score 0, even though the second figure there is 0.
  EXPECT_EQ(Controller::ScoreHardware(3000, 512, 4, {1080, 2400}), 6);
  EXPECT_EQ(Controller::ScoreHardware(5000, 2048, 8, {1080, 1920}), 2);
  EXPECT_EQ(Controller::ScoreHardware(16000, 0, 16, {1080, 1920}), 0);
}

// Uses no fixture and installs nothing, so the static queries have to answer with their fallbacks.
TEST(DisplayQualityStatus, WithoutAControllerTheStatusSaysSo) {
  EXPECT_EQ(Controller::AutoStatus(), "Not initialized");
  EXPECT_EQ(Controller::HardwareSummary(), "Not initialized");
  EXPECT_EQ(Controller::RunningPercent(), 100);
  EXPECT_EQ(Controller::SelectedMode(), OverrideMode::Auto);
}

// The controller in the persistent scene, with a story video that loops on the active player, on a portrait screen
// of 1080 x 2400 and a stepped clock that frames of any length are fed through.
class DisplayQualityTest : public testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // The version is part of the key under which the proven tier is stored.
    DeviceInfo::SetAppVersion("1.4.2", 42);
    SceneManager::Get().SetScreenSize({1080, 2400});
    services::ServicePreferences::Use(&store);
    // The controller keeps static state, which would otherwise carry over from an earlier test.
    Controller::ResetStatics();
  }
  void TearDown() override {
    MediaTest::TearDown();
    // The store is a member of the fixture and dies after this method, so the global pointer to it
    // must be dropped here.
    services::ServicePreferences::Use(nullptr);
  }

  void StartVideo() {
    // Added inactive, so the video controller does not wake before both players have been assigned
    // to it.
    Node& holder = Root().AddChild("video", false);
    for (int index : {0, 1}) {
      Node& node = holder.AddChild(index == 0 ? "playerA" : "playerB");
      node.Add<CanvasGroup>();
      players[index] = &node.Add<VideoPlayer>();
      players[index]->SetPlayOnAwake(false);
    }
    auto& video = holder.Add<ZB_VideoController>();
    video.playerA = players[0];
    video.playerB = players[1];
    holder.SetActive(true);
    clip = Await(VideoClip::LoadAsync(MediaPath("counted.mp4")));
    players[0]->SetClip(clip);
    players[0]->SetLooping(true);
    players[0]->Play();
    // Decoding starts in the background, so playback begins some frames after Play; the limit
    // keeps a video that never starts from looping forever.
    for (int frame = 0; frame < testing::FRAME_LIMIT && !players[0]->IsPlaying(); ++frame) frames.Step();
    // A fatal failure here leaves this helper but not the test that called it.
    ASSERT_TRUE(players[0]->IsPlaying());
  }
  // Frames of that length, through the stepped clock, for that long.
  void Frames(double frameSeconds, double seconds) {
    // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and
    // would otherwise earn an eleventh frame. A duration that is no multiple is rounded up, so 0.1
    // s at 16 ms makes 7 frames.
    for (double passed = 0; passed < seconds - 1e-9; passed += frameSeconds) {
      // As a device's frame, it gives the video's decoding its time.
      if (Scheduler::Get().BusyCount() > 0) Scheduler::Get().WaitForBackground(frameSeconds);
      // The clock and the frame loop are moved by the same amount, so measured time and frame time
      // agree.
      frames.Clock().Advance(frameSeconds);
      FrameLoop::Get().RunFrame(static_cast<float>(frameSeconds));
    }
  }
  // Records each tier the controller moves to and each status it shows.
  void Watch() {
    // Needs an installed controller, as the connection is tied to its instance. Repeats in a row
    // are dropped, so a test reads a path such as 100, 85, 100.
    Controller::StatusChanged().Connect(*Controller::Instance(), [this] {
      if (tiers.empty() || tiers.back() != Controller::RunningPercent()) tiers.push_back(Controller::RunningPercent());
      std::string status = Controller::AutoStatus();
      if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    });
  }
  // Looks through everything shown since the last clear, not just the current status, because most
  // texts are soon replaced by the next one.
  bool Showed(const std::string& status) const { return std::ranges::find(statuses, status) != statuses.end(); }
  // 0 means that no tier has been stored.
  int StoredAutoPercent() const { return store.GetInt(Controller::AutoPercentKey(), 0); }

  testing::TempFolder folder;
  // Declared after the folder, so it is built once the path exists and closed before the folder is
  // removed.
  Preferences store{folder.Path() / "preferences.db"};
  VideoPlayer* players[2] = {};
  std::shared_ptr<VideoClip> clip;
  std::vector<int> tiers;
  std::vector<std::string> statuses;
};

TEST_F(DisplayQualityTest, StartsFromTheTierLastProvenForThisVersion) {
  struct Case {
    int stored;
    int start;
    const char* status;
  };
  // A stored 90 is treated like no value at all. It is not rounded to the nearest tier, as a
  // forced mode would be.
  for (auto [stored, start, status] :
       {Case{0, 100, "Auto · starting at full quality"}, Case{85, 85, "Auto · last proven 85% · will probe higher"},
        Case{90, 100, "Auto · starting at full quality"}}) {
    SCOPED_TRACE(stored);
    // The key is spelled out to pin its form, including the app version at its end. For 0 nothing
    // is written, which is the first start.
    if (stored) store.SetInt("Hollowmer.DisplayQuality.AutoPercent.v1.1.4.2", stored);
    Controller::Install();
    ASSERT_NE(Controller::Instance(), nullptr);
    EXPECT_EQ(Controller::Instance()->GetNode().Name(), "[Runtime] Display Quality");
    EXPECT_EQ(Controller::RunningPercent(), start);
    EXPECT_EQ(Controller::AutoStatus(), status);
    // The next case needs a controller that reads the store afresh, so this one is destroyed, a
    // frame lets that take effect, and the static state is reset.
    Controller::Instance()->GetNode().Destroy();
    frames.Step();
    Controller::ResetStatics();
  }
}

TEST_F(DisplayQualityTest, AForcedModeIsKeptAndPinsItsTier) {
  // A stored value that is no mode reads as Auto.
  store.SetInt(Controller::OverrideKey, 17);
  Controller::Install();
  EXPECT_EQ(Controller::SelectedMode(), OverrideMode::Auto);
  EXPECT_EQ(Controller::AutoStatus(), "Auto · starting at full quality");

  testing::LogCapture log;
  Controller::SetOverride(OverrideMode::Force85);
  // The mode is stored as its percentage.
  EXPECT_EQ(store.GetInt(Controller::OverrideKey), 85);
  const std::vector<std::string> lines = log.Lines();
  // 1080 and 2400 times 0.85 give 918 and 2040.
  EXPECT_NE(std::ranges::find(lines, "[DisplayQuality] Force 85% -> 85% (918x2040)"), lines.end());
  EXPECT_EQ(Controller::RunningPercent(), 85);
  // 85 % of the portrait base.
  EXPECT_EQ(Controller::RunningWidth(), 918);
  EXPECT_EQ(Controller::RunningHeight(), 2040);
  EXPECT_EQ(Controller::AutoStatus(), "Forced override · automatic measurement paused");
  // Frames this slow would be an emergency in Auto. Here the tier stays put and the median stays
  // 0, since nothing is measured.
  Frames(45 * MS, 20);
  EXPECT_EQ(Controller::RunningPercent(), 85);
  EXPECT_EQ(Controller::LastMedianFrameMs(), 0);

  // A landscape screen turns the portrait base before scaling.
  SceneManager::Get().SetScreenSize({2400, 1080});
  // 17 is no mode and falls back to Auto at 100 %, so the size read below is the turned base
  // unscaled.
  Controller::SetOverride(static_cast<OverrideMode>(17));
  EXPECT_EQ(Controller::SelectedMode(), OverrideMode::Auto);
  EXPECT_EQ(Controller::RunningWidth(), 2400);
  EXPECT_EQ(Controller::RunningHeight(), 1080);
}

TEST_F(DisplayQualityTest, SlowWindowsTryALowerTierThatIsRolledBackWhenItDoesNotHelp) {
  StartVideo();
  Controller::Install();
  Watch();
  // Warm-up, then two slow windows.
  Frames(32 * MS, Controller::WarmupSeconds + 2 * Controller::SampleWindowSeconds + 0.1);
  // At 32 ms a window already counts as below the floor, although 30 FPS would allow 33.3 ms. One
  // such window is not enough; the trial starts after the second.
  EXPECT_TRUE(Showed("Auto · median 32.0ms · P90 32.0ms · below floor 1/2"));
  EXPECT_TRUE(Showed("Auto · testing 85% for at least 8% improvement"));
  EXPECT_EQ(Controller::RunningPercent(), 85);
  // Settle, warm-up and a window hardly faster: back to 100 % and no lower trial for a minute.
  Frames(31 * MS, Controller::ResolutionSettleSeconds + Controller::WarmupSeconds + Controller::SampleWindowSeconds);
  // From 32 to 31 ms is an improvement of about 3 %, short of the 8 % that would justify the lower
  // quality.
  EXPECT_TRUE(Showed("Auto · restored 100% · 85% improved less than 8%"));
  EXPECT_EQ(Controller::RunningPercent(), 100);
  // A tier on trial is not stored, so a restart in the middle would not begin with an unproven
  // one.
  EXPECT_EQ(StoredAutoPercent(), 0);
  Frames(32 * MS,
         4 * Controller::SampleWindowSeconds + Controller::ResolutionSettleSeconds + Controller::WarmupSeconds);
  EXPECT_TRUE(Showed("Auto · median 32.0ms · P90 32.0ms · holding after rejected lower-quality probe"));
  // The further slow windows caused no second visit to 85.
  EXPECT_EQ(tiers, (std::vector<int>{100, 85, 100}));
}

TEST_F(DisplayQualityTest, AnEmergencyTriesAtOnceAndATierThatHelpsIsKept) {
  StartVideo();
  Controller::Install();
  Watch();
  // One window is enough at 45 ms, unlike the two needed at 32 ms. The extra 0.1 s carries the
  // last frame past the end of the window.
  Frames(45 * MS, Controller::WarmupSeconds + Controller::SampleWindowSeconds + 0.1);
  EXPECT_TRUE(Showed("Auto · median 45.0ms · P90 45.0ms · emergency quality test"));
  EXPECT_EQ(Controller::RunningPercent(), 85);
  Frames(30 * MS, Controller::ResolutionSettleSeconds + Controller::WarmupSeconds + Controller::SampleWindowSeconds);
  // (45 - 30) / 45 is a third, shown as 33 %.
  EXPECT_TRUE(Showed("Auto · kept 85% · improved 33%"));
  EXPECT_EQ(StoredAutoPercent(), 85);
  EXPECT_EQ(Controller::RunningWidth(), 918);
}

TEST_F(DisplayQualityTest, AFastWindowProvesAHigherTierOrIsRolledBack) {
  struct Case {
    double trialFrameMs;
    int tier, stored;
    const char* verdict;
    std::vector<int> tiers;
  };
  StartVideo();
  Controller::Install();
  Watch();
  // Both trials stay under the 33.3 ms of 30 FPS, but 29 ms is kept and 31 ms is not: a higher
  // tier must leave some margin above the floor.
  for (const auto& [trialMs, tier, stored, verdict, sequence] :
       {Case{29, 85, 85, "Auto · kept higher quality at 85% · median 29.0ms · P90 29.0ms", {80, 85}},
        Case{31, 80, 80, "Auto · restored 80% · 85% threatened the 30 FPS floor", {80, 85, 80}}}) {
    SCOPED_TRACE(trialMs);
    // Choosing Auto again reads the stored tier, so both cases begin at 80 with the same
    // controller. The lists are cleared after the switch so that they hold just this case's
    // course.
    store.SetInt(Controller::AutoPercentKey(), 80);
    Controller::SetOverride(OverrideMode::Auto);
    statuses.clear();
    tiers.clear();
    EXPECT_EQ(Controller::RunningPercent(), 80);
    Frames(20 * MS, Controller::WarmupSeconds + Controller::SampleWindowSeconds + 0.1);
    EXPECT_TRUE(Showed("Auto · proving higher quality at 85%"));
    Frames(trialMs * MS,
           Controller::ResolutionSettleSeconds + Controller::WarmupSeconds + Controller::SampleWindowSeconds);
    EXPECT_TRUE(Showed(verdict));
    EXPECT_EQ(Controller::RunningPercent(), tier);
    // In the rolled-back case the store still holds the 80 it started with.
    EXPECT_EQ(StoredAutoPercent(), stored);
    EXPECT_EQ(tiers, sequence);
  }
  // After the rolled-back upshift, fast windows wait out the block.
  Frames(20 * MS,
         Controller::ResolutionSettleSeconds + Controller::WarmupSeconds + Controller::SampleWindowSeconds + 0.5);
  // The same 20 ms started a trial at once before; after the rollback it only leads to waiting.
  EXPECT_TRUE(Showed("Auto · median 20.0ms · P90 20.0ms · higher-quality probe cooling down"));
}

TEST_F(DisplayQualityTest, OnlySteadyVideoIsMeasured) {
  store.SetInt(Controller::AutoPercentKey(), 75);
  Controller::Install();
  // No video is playing yet, so even steady frames are not measured.
  Frames(16 * MS, 1);
  EXPECT_EQ(Controller::AutoStatus(), "Auto · waiting for stable video gameplay");
  StartVideo();
  // A single frame of 300 ms. It is taken as a loading pause and thrown away instead of being
  // counted as a slow frame.
  Frames(0.3, 0.3);
  EXPECT_EQ(Controller::AutoStatus(), "Auto · discarded loading/frame interruption");
  Frames(16 * MS, 1);
  EXPECT_EQ(Controller::AutoStatus(), "Auto · warming up stable video gameplay");

  // Whatever holds the story up, or covers it, stops the measurement until it goes.
  bool panelOpen = false;
  // The callback is static and refers to a local variable, so it is cleared at the end of the
  // test.
  Controller::developerPanelOpen = [&] { return panelOpen; };
  Node& hintNode = Root().AddChild("hint");
  auto& hint = hintNode.Add<FtuePanel>();
  hint.dismissMode = DismissMode::AfterDelay;
  // Long enough that the hint does not hide by itself while it is meant to hold the measurement.
  hint.autoHideSeconds = 60;
  auto* video = ZB_VideoController::Instance();
  ASSERT_TRUE(video);
  struct Case {
    const char* name;
    std::function<void()> hold, release;
  };
  // Each release has to undo its hold completely, because the cases run one after another on the
  // same scene and the next one starts from running video.
  const Case cases[] = {
      {"developer panel", [&] { panelOpen = true; }, [&] { panelOpen = false; }},
      {"focus lost", [] { SceneManager::Get().NotifyFocus(false); }, [] { SceneManager::Get().NotifyFocus(true); }},
      {"first-time hint", [&] { hint.Show(); }, [&] { hint.Hide(); }},
      {"paused video", [&] { video->Pause(); }, [&] { video->Resume(); }},
      {"crossfading standby",
       [&] {
         players[1]->SetClip(clip);
         players[1]->Play();
         for (int frame = 0; frame < testing::FRAME_LIMIT && !players[1]->IsPlaying(); ++frame) frames.Step();
       },
       [&] {
         // Stopping alone is not relied on: the clip is taken away too, which returns the standby
         // player to its state before the case.
         players[1]->Stop();
         players[1]->SetClip(nullptr);
       }},
  };
  for (const Case& guard : cases) {
    SCOPED_TRACE(guard.name);
    guard.hold();
    Frames(16 * MS, 0.1);
    EXPECT_EQ(Controller::AutoStatus(), "Auto · waiting for stable video gameplay");
    guard.release();
    Frames(16 * MS, 0.1);
    // After an interruption the warm-up starts over; the controller does not resume a window it
    // had begun.
    EXPECT_EQ(Controller::AutoStatus(), "Auto · warming up stable video gameplay");
  }
  Controller::developerPanelOpen = nullptr;
}

// At either end of the tiers a window that asks for a move only holds.
TEST_F(DisplayQualityTest, AtTheEndOfTheTiersAWindowHolds) {
  struct Case {
    int stored;
    double frameMs;
    const char* status;
  };
  StartVideo();
  Controller::Install();
  Watch();
  // 50 ms asks for a lower tier than 75 and 20 ms for a higher one than 100. Neither exists, so
  // the status says holding and the tier stays.
  for (auto [stored, frameMs, status] : {Case{75, 50, "Auto · median 50.0ms · P90 50.0ms · holding 75%"},
                                         Case{100, 20, "Auto · median 20.0ms · P90 20.0ms · holding 100%"}}) {
    SCOPED_TRACE(stored);
    store.SetInt(Controller::AutoPercentKey(), stored);
    Controller::SetOverride(OverrideMode::Auto);
    statuses.clear();
    // Two windows, so that a move needing a second one would have shown up as well.
    Frames(frameMs * MS, Controller::WarmupSeconds + 2 * Controller::SampleWindowSeconds + 0.1);
    EXPECT_TRUE(Showed(status));
    EXPECT_EQ(Controller::RunningPercent(), stored);
    // Frames of equal length make the median that length; the comparison leaves room for float
    // rounding.
    EXPECT_FLOAT_EQ(Controller::LastMedianFrameMs(), static_cast<float>(frameMs));
  }
}

}  // namespace
}  // namespace lorimend
