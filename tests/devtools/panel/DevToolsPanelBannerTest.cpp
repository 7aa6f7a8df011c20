#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "engine/core/DependencyResolver.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/Containers.h"
#include "game/store/ads/AdsFixture.h"
#include "game/store/ads/BannerAdController.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lorimend {
namespace {

constexpr Vec2 SCREEN{540, 960};
// The backdrop's own bottom margin, in the panel's units.
constexpr float EDGE = 44;
// Layout rounds to the pixel.
constexpr float SLACK = 1;

// The banner is drawn above the whole app; an open panel keeps its window above it, and takes the room back when
// the banner goes.
class DevToolsPanelBannerTest : public testing::AdsFixture {
 protected:
  void TearDown() override {
    SceneManager::Get().SetScreenSize(Canvas::REFERENCE_SIZE);
    AdsFixture::TearDown();
  }
  static float BottomPadding() {
    return SceneManager::Get().FindNode("DevToolsBackdrop")->Get<DevElement>()->Box().Padding().bottom;
  }
  static Node& Find(std::string_view name) {
    Node* node = SceneManager::Get().FindNode(name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
  }
};

TEST_F(DevToolsPanelBannerTest, TheOpenWindowKeepsClearOfTheBannerWhileItShows) {
  SceneManager::Get().SetScreenSize(SCREEN);
  CommonRemoteConfig config;
  config.showBanner = true;
  Start(config);
  Node& root = SceneManager::Get().Active()->Root();
  auto& panel = root.AddChild("DevToolsPanel").Add<DevToolsPanel>();
  frames.Step();
  panel.Open();
  frames.Step();
  EXPECT_FLOAT_EQ(BottomPadding(), EDGE);

  root.AddChild("BannerAdController").Add<BannerAdController>();
  frames.StepSeconds(BannerAdController::CONFIG_WAIT_LIMIT_SECONDS + 1);
  ASSERT_TRUE(BannerOnScreen());
  Canvas::FitAll();
  frames.Step(2);
  EXPECT_GT(BottomPadding(), EDGE);
  EXPECT_GE(Find("DevToolsWindow").WorldRect().Min().y, Find("sandboxBanner").WorldRect().Max().y - SLACK);

  DependencyResolver::Resolve<Containers>()->commonRemoteConfig->data.showBanner = false;
  frames.StepSeconds(BannerAdController::RECONCILE_SECONDS + 1);
  ASSERT_FALSE(BannerOnScreen());
  EXPECT_FLOAT_EQ(BottomPadding(), EDGE);
  panel.Close();
}

}  // namespace
}  // namespace lorimend
