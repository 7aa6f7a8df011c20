/*
 * Runs the performance overlay on a hand-stepped clock and checks the text, colours and markup it
 * writes into its labels. Frames of equal length are fed through the frame loop until a measuring
 * window closes, and the labels are then compared with the rate those frames imply. The static
 * formatting helpers are also tested alone, at the edges of rounding and of the colour thresholds.
 */
#include "devtools/overlay/PerfHud.h"
#include "engine/core/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/text/TextMarkup.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace lorimend {
namespace {

class PerfHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("hud", [](Scene&) {});
    SceneManager::Get().LoadNow("hud");
  }

  // A hud that finds its labels in its own subtree.
  PerfHud& MakeHud(int labels) {
    // The node starts inactive and is switched on after the labels and the hud are in place, so
    // the labels already exist when the hud becomes active.
    Node& node = SceneManager::Get().Active()->Root().AddChild("perfHud", false);
    for (int index = 0; index < labels; ++index) node.AddChild("line" + std::to_string(index)).Add<Label>();
    auto& hud = node.Add<PerfHud>();
    node.SetActive(true);
    return hud;
  }
  // Frames of equal length.
  void RunFrames(int count, double seconds) {
    for (int frame = 0; frame < count; ++frame) {
      // The clock and the frame delta move by the same amount, so code reading either one sees the
      // same time. With a count of 0 the loop body, and with it the division, is skipped.
      frames.Clock().Advance(seconds / count);
      FrameLoop::Get().RunFrame(static_cast<float>(seconds / count));
    }
  }
  static std::string Plain(const Label& label) { return ParseMarkup(label.Text()).plain; }

  testing::SteppedFrames frames;
};

TEST_F(PerfHudTest, ShowsTheWindowsMeanRateWhenItCloses) {
  struct Case {
    int frames;
    double seconds;
    const char* shown;
    Color color;
  };
  // The window closes on the frame that reaches it; summed frame times land a
  // hair either side of the interval.
  constexpr float JUST_UNDER = 1e-4f;
  for (auto [count, seconds, shown, color] : {Case{30, 0.5, "FPS 60", PerfHud::Good},
                                              {24, 0.5, "FPS 48", PerfHud::Warn},
                                              {14, 0.5, "FPS 28", PerfHud::Bad},
                                              {1, 0.7, "FPS 1", PerfHud::Bad}}) {
    SCOPED_TRACE(shown);
    PerfHud& hud = MakeHud(2);
    // The interval is lowered to just under the case's total time, never raised. For 0.5 s it is
    // at most 0.4999 s, so the last frame closes the window even if the float sum falls slightly
    // short.
    hud.updateInterval = std::min(hud.updateInterval, static_cast<float>(seconds) - JUST_UNDER);
    // All frames but the last run first and must leave the label empty. In the one-frame case this
    // runs no frames at all, and the single 0.7 s frame gives 1 / 0.7 = 1.43, shown as 1.
    RunFrames(count - 1, seconds * (count - 1) / count);
    EXPECT_EQ(hud.fpsText->Text(), "");
    RunFrames(1, seconds / count);
    EXPECT_EQ(Plain(*hud.fpsText), shown);
    EXPECT_EQ(hud.fpsText->GetColor(), color);
    // The digits sit between the fixed-advance tags, at the label's own size.
    EXPECT_NE(hud.fpsText->Text().find(PerfHud::M0(*hud.fpsText)), std::string::npos);
    EXPECT_EQ(hud.memText->GetColor(), PerfHud::MemTint);
    hud.GetNode().Destroy();
  }
}

TEST_F(PerfHudTest, TheColourIsChosenOnTheUnroundedRate) {
  struct Case {
    float fps;
    int64_t shown;
    Color color;
  };
  // 49.5 is shown as 50 yet coloured Warn, because the colour compares the raw rate with 50. In
  // the same way 29.5 is shown as 30 but is Bad.
  for (auto [fps, shown, color] : {Case{50.f, 50, PerfHud::Good},
                                   {30.f, 30, PerfHud::Warn},
                                   {49.5f, 50, PerfHud::Warn},
                                   {29.5f, 30, PerfHud::Bad},
                                   {1.4286f, 1, PerfHud::Bad}}) {
    SCOPED_TRACE(fps);
    EXPECT_EQ(PerfHud::ShownFps(fps), shown);
    EXPECT_EQ(PerfHud::FpsColor(fps), color);
  }
}

TEST_F(PerfHudTest, MemoryInWholeMebibytesOrDashesWhenUnknown) {
  EXPECT_EQ(PerfHud::MemoryText(1500LL << 20), "1500");
  // One byte short of 3 MiB reads 2, so sizes are cut down and not rounded. Zero and negative
  // sizes count as unknown.
  EXPECT_EQ(PerfHud::MemoryText((3LL << 20) - 1), "2");
  EXPECT_EQ(PerfHud::MemoryText(0), "--");
  EXPECT_EQ(PerfHud::MemoryText(-1), "--");
}

TEST_F(PerfHudTest, ASingleLabelShowsTheRateAndNoMemory) {
  PerfHud& hud = MakeHud(1);
  // Thirty frames at 60 per second make half a second; the extra frame makes up for rounding in
  // the summed times.
  RunFrames(31, 31.0 / 60);
  ASSERT_TRUE(hud.fpsText);
  EXPECT_FALSE(hud.memText);
  EXPECT_EQ(Plain(*hud.fpsText), "FPS 60");
}

TEST_F(PerfHudTest, TheMemoryLineIsTaggedAndALabelGivenAnotherSizeTakesItsAdvanceAtOnce) {
  PerfHud& hud = MakeHud(2);
  RunFrames(31, 31.0 / 60);
  const std::regex MEMORY_LINE(R"(MEM <mspace=[0-9.]+>(\d+|--)</mspace> MB)");
  EXPECT_TRUE(std::regex_match(hud.memText->Text(), MEMORY_LINE)) << hud.memText->Text();
  EXPECT_EQ(hud.memText->Text().find("MEM " + PerfHud::M0(*hud.memText)), 0u);

  const std::string before = Plain(*hud.fpsText);
  hud.fpsText->SetFontSize(hud.fpsText->FontSize() * 2);
  // A single frame follows the size change. The tag must already match the new size while the
  // digits stay the same, so the retagging does not wait for new figures.
  RunFrames(1, 1.0 / 60);
  EXPECT_NE(hud.fpsText->Text().find(PerfHud::M0(*hud.fpsText)), std::string::npos) << hud.fpsText->Text();
  EXPECT_EQ(Plain(*hud.fpsText), before);
}

TEST_F(PerfHudTest, APausedGameStillRefreshes) {
  PerfHud& hud = MakeHud(2);
  FrameTime::SetTimeScale(0);
  RunFrames(31, 31.0 / 60);
  // The time scale is set through a static call, so it is put back to 1 before the test ends and
  // later tests do not run paused.
  FrameTime::SetTimeScale(1);
  EXPECT_EQ(Plain(*hud.fpsText), "FPS 60");
  EXPECT_EQ(Plain(*hud.memText).substr(0, 4), "MEM ");
}

}  // namespace
}  // namespace lorimend
