/*
 * Steps simulated frames over the boot overlay and checks how far its bar has come and when the
 * overlay goes. Input arrives through static entry points: LibraryBootPrep for the pipeline, the
 * bundle manager's event for downloads and the episode player's event for the first video. The end
 * has two stages: the overlay first reports IsHiding() while its instance still exists, and it is
 * gone once Instance() is null. The last test covers the separate background effect.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/boot/BootLoadingEffect.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/panels/NoInternet.h"
#include "game/panels/PanelScene.h"
#include "game/playback/ZB_EpisodePlayer.h"

namespace lorimend {
namespace {

constexpr float BOOT_PROGRESS = 0.4f;
// Time for the shown bar to cover any distance to its target.
constexpr double FILL_SECONDS = 1 / BootLoadingProgress::FillSpeed + 0.1;

class BootLoadingProgressTest : public testing::PanelScene {
 protected:
  // The overlay as the boot scene builds it: its bar, the breathing "BG" and the pulsing "LoadingText".
  BootLoadingProgress& AddOverlay() {
    // Built inactive and switched on only after fillImage is set, so that the overlay has its bar
    // when it wakes.
    Node& root = canvasNode->AddChild("BootLoading", false);
    root.Add<Canvas>();
    auto& overlay = root.Add<BootLoadingProgress>();
    root.AddChild("BG").Add<Image>();
    root.AddChild("LoadingText").Add<Image>();
    Node& fill = root.AddChild("Fill");
    auto& image = fill.Add<Image>();
    image.SetType(Image::Type::Filled);
    overlay.fillImage = &image;
    root.SetActive(true);
    bar = &image;
    return overlay;
  }
  static bool Gone() { return BootLoadingProgress::Instance() == nullptr; }
  void AddNoInternetPanel() {
    AddManager({PanelTemplate::Of<NoInternet>([](Node& container) -> Node& {
      Node& root = testing::BuildPanel<NoInternet>(container);
      Node& retry = root.AddChild("retryButton");
      retry.Add<Image>();
      root.Get<NoInternet>()->retryButton = &retry.Add<Button>();
      return root;
    })});
  }

  Image* bar = nullptr;
};

TEST_F(BootLoadingProgressTest, ThePipelineFillsSeventyPercentOfTheBar) {
  BootLoadingProgress& overlay = AddOverlay();
  LibraryBootPrep::Report(BOOT_PROGRESS, "Story");
  // The shown value trails its target, so the time of a whole fill passes before it is read. With
  // a boot share of 0.7 the bar then stands at 0.4 * 0.7 = 0.28.
  frames.StepSeconds(FILL_SECONDS);
  EXPECT_FLOAT_EQ(overlay.Shown(), BOOT_PROGRESS * BootLoadingProgress::BootShare);
  EXPECT_FLOAT_EQ(bar->FillAmount(), overlay.Shown());
}

TEST_F(BootLoadingProgressTest, AfterThePipelineTheBarCreepsAndGivesUpAfterTheStall) {
  BootLoadingProgress& overlay = AddOverlay();
  LibraryBootPrep::Finish();
  frames.StepSeconds(1);
  EXPECT_NEAR(overlay.Shown(), BootLoadingProgress::BootShare + 0.3f * BootLoadingProgress::CreepSpeed, 0.01f);
  // One second has already passed, so this stops a second short of the limit. The step after it
  // crosses the limit and leaves time for the bar to fill and the overlay to go.
  frames.StepSeconds(BootLoadingProgress::StallTimeoutSeconds - 2);
  EXPECT_FALSE(overlay.IsHiding());
  frames.StepSeconds(2 + FILL_SECONDS);
  EXPECT_TRUE(Gone());
}

TEST_F(BootLoadingProgressTest, DownloadProgressLeadsTheBarAndEachIncreaseRestartsTheStallCount) {
  BootLoadingProgress& overlay = AddOverlay();
  LibraryBootPrep::Finish();
  frames.Step();
  ChapterBundleManager::OnFetchProgress().Emit(0.5f);
  frames.StepSeconds(FILL_SECONDS);
  // Downloads fill what the boot share leaves over: 0.7 + 0.3 * 0.5 = 0.85.
  EXPECT_NEAR(overlay.Shown(), 0.85f, 0.001f);
  // Lower or equal values are no progress.
  ChapterBundleManager::OnFetchProgress().Emit(0.2f);
  frames.StepSeconds(BootLoadingProgress::StallTimeoutSeconds - 10);
  ChapterBundleManager::OnFetchProgress().Emit(0.6f);
  // Counted from the report of 0.5, this would end more than ten seconds past the limit. The
  // overlay is still up only because 0.6 restarted the count.
  frames.StepSeconds(20);
  EXPECT_FALSE(overlay.IsHiding());
  frames.StepSeconds(BootLoadingProgress::StallTimeoutSeconds);
  EXPECT_TRUE(Gone());
}

TEST_F(BootLoadingProgressTest, TheFirstVideoEndsItOnlyOnceTheBarIsFull) {
  BootLoadingProgress& overlay = AddOverlay();
  LibraryBootPrep::Finish();
  frames.StepSeconds(FILL_SECONDS);
  ZB_EpisodePlayer::OnVideoPlaying.Emit(1);
  // The bar is a little above 0.7 when the video starts. It is still filling after 0.2 seconds and
  // must be full before 0.4.
  frames.StepSeconds(0.2);
  EXPECT_FALSE(overlay.IsHiding());
  frames.StepSeconds(0.2);
  EXPECT_TRUE(overlay.IsHiding());
  frames.StepSeconds(0.5);
  EXPECT_TRUE(Gone());
}

TEST_F(BootLoadingProgressTest, AResumeOntoAnEndPanelEndsItWithoutAVideo) {
  AddOverlay();
  bool endPanel = false;
  BootLoadingProgress::endPanelShown = [&endPanel] { return endPanel; };
  LibraryBootPrep::Finish();
  frames.StepSeconds(2);
  EXPECT_FALSE(Gone());
  endPanel = true;
  frames.StepSeconds(FILL_SECONDS + 0.5);
  EXPECT_TRUE(Gone());
  // The hook is static and its lambda refers to a local of this test, so it must be cleared before
  // the test returns.
  BootLoadingProgress::endPanelShown = nullptr;
}

TEST_F(BootLoadingProgressTest, TheNoInternetPanelEndsItOnlyOnceThePipelineIsReady) {
  AddNoInternetPanel();
  AddOverlay();
  UIManager::Instance().ShowPanel<NoInternet>();
  // The panel alone ends nothing while the pipeline runs, however long it stays up.
  frames.StepSeconds(5);
  EXPECT_FALSE(Gone());
  LibraryBootPrep::Finish();
  frames.StepSeconds(FILL_SECONDS + 0.5);
  EXPECT_TRUE(Gone());
}

TEST_F(BootLoadingProgressTest, ASecondOverlayRemovesItself) {
  BootLoadingProgress& first = AddOverlay();
  AddOverlay();
  frames.Step();
  EXPECT_EQ(BootLoadingProgress::Instance(), &first);
  EXPECT_EQ(SceneManager::Get().FindAll<BootLoadingProgress>(true).size(), 1u);
}

TEST_F(BootLoadingProgressTest, TheEffectsBackgroundBreathesAboveItsOwnScaleAndSettlesWhenHidden) {
  constexpr float BASE_SCALE = 2;
  Node& root = canvasNode->AddChild("Breathing", false);
  Node& glow = root.AddChild("Glow");
  glow.SetScale(BASE_SCALE);
  root.Add<BootLoadingEffect>().background = &glow.Add<Image>();
  root.SetActive(true);
  struct Case {
    double stepSeconds;
    float scale;
  };
  // A breath of a tenth over eight seconds: full at four, back at eight.
  for (auto [stepSeconds, scale] : {Case{2, 1.05f}, {2, 1.1f}, {4, 1.f}}) {
    // The steps add up, so the checks fall at 2, 4 and 8 seconds, with scales of 2.1, 2.2 and 2.
    frames.StepSeconds(stepSeconds);
    EXPECT_NEAR(glow.Scale().x, BASE_SCALE * scale, 0.01f) << stepSeconds;
  }
  // Stops in mid-breath, at about 2.1, so that the return to 2 on hiding can be seen.
  frames.StepSeconds(2);
  root.SetActive(false);
  EXPECT_FLOAT_EQ(glow.Scale().x, BASE_SCALE);
}

}  // namespace
}  // namespace lorimend
