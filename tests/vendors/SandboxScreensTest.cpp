// Draws each sandbox screen over a stand-in game screen into PNGs a developer can look at: set
// LORIMEND_SANDBOX_SHOTS to a folder to keep them; otherwise they go to the test's temporary folder.

#include "engine/core/Json.h"
#include "engine/io/Folders.h"
#include "engine/platform/Window.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "vendors/sandbox/SandboxAds.h"
#include "vendors/sandbox/SandboxConsent.h"
#include "vendors/sandbox/SandboxScreens.h"
#include "vendors/sandbox/SandboxSettings.h"
#include "vendors/sandbox/SandboxStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>

namespace lorimend {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Has its own fixture because it needs a window and a renderer, which SandboxFixture does not set
// up.
class SandboxScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    // Registered as a builder, so the second load in the test makes the game screen anew while a
    // sandbox ad is open.
    SceneManager::Get().Register("game", [](Scene& scene) {
      Node& canvasNode = scene.Root().AddChild("GameCanvas");
      canvasNode.Add<Canvas>();
      Node& background = canvasNode.AddChild("background");
      background.Stretch();
      background.Add<Image>().SetColor(Color::Rgb(0x3A2F5C));
      Node& text = canvasNode.AddChild("story");
      text.Place({0.5f, 0.5f}, {900, 400});
      auto& label = text.Add<Label>();
      label.SetText("The game goes on below the sandbox's screens.");
      label.SetFontSize(56);
      label.SetWrap(true);
      label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    });
    SceneManager::Get().LoadNow("game");
    // The window stays hidden and the renderer is asked for headless software drawing, so the
    // screenshots do not depend on a visible window.
    window = Window::Open({.title = "sandbox", .width = WIDTH, .height = HEIGHT, .resizable = false, .hidden = true});
    // The renderer is created from the window by reference, so a failed open has to end the setup
    // here.
    ASSERT_TRUE(window);
    renderer = Renderer::Create(*window, {.headless = true, .software = true});
    ASSERT_TRUE(renderer);
  }

  // Takes things down in reverse: the scene while the renderer still exists, then the renderer,
  // then the window it was created from. This also runs after a setup that stopped halfway, when
  // resetting an empty pointer does nothing.
  void TearDown() override {
    SceneManager::Get().UnloadAll();
    renderer.reset();
    window.reset();
  }

  void Shot(const std::string& name) {
    // A few frames let a screen that was just opened or closed settle before it is captured.
    frames.Step(3);
    const char* keep = std::getenv("LORIMEND_SANDBOX_SHOTS");
    // The slash is added only to the developer's folder, since TempDir already ends in one. The
    // name rewarded gives sandbox-rewarded.png. Only the saving is checked, not the picture.
    std::string folderName = keep ? std::string(keep) + "/" : ::testing::TempDir();
    EXPECT_TRUE(renderer->SaveScreenshot(folderName + "sandbox-" + name + ".png"));
  }

  // Presses the button as a click would, without a pointer: the drawn frames are what this test is about.
  void Press(std::string_view name) {
    Button* button = Button::Find(name);
    ASSERT_TRUE(button) << name;
    button->Clicked.Emit();
    frames.Step();
  }

  testing::TempFolder folder;
  testing::SteppedFrames frames;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(SandboxScreensTest, EachScreenLiesAboveTheGameAndSurvivesASceneChange) {
  SandboxAds ads({});
  ads.SetSdkKey("sandbox-ads-key-0000");
  ads.Initialize();
  // Loading needs a network that has started, so the clock moves on before the first load.
  frames.StepSeconds(0.5);
  ads.LoadRewarded("unit");
  ads.LoadInterstitial("unit");
  // The banner is created now but gets its own picture only after the rewarded ad has been closed.
  ads.CreateBanner("banner", BannerPlacement::BottomCenter);
  ads.ShowBanner("banner");
  frames.StepSeconds(1);
  ads.ShowRewarded("unit", "choice");
  frames.StepSeconds(1);
  Shot("rewarded");

  // Loads the game scene again under the open ad: the close button must still exist, and the
  // sandbox canvas must still be drawn last, which puts it on top.
  SceneManager::Get().LoadNow("game");
  frames.Step();
  EXPECT_TRUE(Button::Find("adCloseButton"));
  auto order = Canvas::InDrawOrder();
  // Stops the test before back() is called on an empty list.
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back()->GetNode().Name(), "SandboxCanvas");
  Press("adCloseButton");
  Shot("banner");
  ads.ShowInterstitial("unit", "chapter_end");
  Shot("interstitial");
  Press("adCloseButton");

  SandboxStore store({});
  // Connecting, fetching and buying follow in this order, with two frames after each of the first
  // two for the answers to arrive.
  std::ignore = store.Connect();
  frames.Step(2);
  store.FetchProducts({{"sandbox.weekly", StoreProductType::Subscription}});
  frames.Step(2);
  store.Purchase("sandbox.weekly");
  Shot("store");
  // Closes the purchase screen, so that it does not appear in the consent pictures.
  Press("storeCancelButton");

  // Neither layer gets an answer and the callbacks do nothing, because only the look of the
  // screens matters here.
  SandboxConsent consent({});
  consent.ShowFirstLayer({ConsentFirstLayerStyle{}, std::nullopt, ""}, [](ConsentResponse) {});
  Shot("consent");
  consent.ShowSecondLayer({std::nullopt, ConsentSecondLayerStyle{}, ""}, [](ConsentResponse) {});
  Shot("consent-services");
}

TEST(SandboxSettings, TheShippedFileReadsWholeAndTakesTheHappyPaths) {
  // LORIMEND_ASSETS has to name the folder that contains settings/sandbox.json.
  std::ifstream in(std::string(std::getenv("LORIMEND_ASSETS")) + "/settings/sandbox.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SandboxSettings settings;
  std::string error;
  ASSERT_TRUE(ReadJson(text, settings, &error)) << error;
  // Both sides go through the same writer, so any setting in the file that differs from its
  // default makes the texts differ, for example a failure switch left on. The products are copied
  // from the file itself, so that list may hold anything that can be read.
  EXPECT_EQ(WriteJson(settings), WriteJson(SandboxSettings{
                                     .ads = {},
                                     .store = {.products = settings.store.products},
                                     .consent = {},
                                     .appEvents = {},
                                     .productAnalytics = {},
                                     .gameMetrics = {},
                                     .attribution = {},
                                     .remoteConfig = {},
                                 }));
}

}  // namespace
}  // namespace lorimend
