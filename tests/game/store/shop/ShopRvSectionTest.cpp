/*
 * Taps the shop's rewarded-video card and checks the diamond balance and the log afterwards. SetUp
 * places the card without any ads running, and StartAds brings up the sandbox network for the test
 * that needs a video. A tap must pay out only after the video has been watched long enough, and
 * the amount comes from the remote config.
 */
#include "game/content/Containers.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/store/shop/ShopFixture.h"
#include "game/store/shop/ShopRvSection.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "testing/LogCapture.h"
#include "testing/SandboxAdsModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace lorimend {
namespace {

using testing::AddLabel;
using testing::AddPriceButton;

constexpr double LOAD_SECONDS = testing::SandboxAdsModule::LOAD_SECONDS;
constexpr const char* WATCHED = "rv_watched placement=rv_shop_gems";

// The rewarded card over the sandbox's ad network behind the real ads module, as the service bootstrap places it.
class ShopRvSectionTest : public testing::ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    Node& node = canvas->AddChild("ShopRvSection", false);
    node.Stretch();
    rewarded = &node.Add<ShopRvSection>();
    rewarded->gemCard.button = &AddPriceButton(node, "gemCardButton");
    rewarded->gemCard.amountLabel = &AddLabel(node, "amount");
    node.SetActive(true);
  }
  // The services go down first, while the scene and save that the fixture set up still exist.
  void TearDown() override {
    services::TarsidoSDK::Shutdown();
    ShopFixture::TearDown();
  }

  void StartAds() {
    ads.Start(frames, {.rewarded = true}, testing::SandboxFirstAd::Rewarded);
    ASSERT_TRUE(services::TarsidoGame::Ads::IsRewardedReady());
  }

  void CloseAd() { testing::CloseSandboxAd(frames); }

  // Changes the loaded config in place, after the card was built, so a grant must use the amount
  // current at the time and not one kept from SetUp.
  static void SetAmount(int amount) {
    DependencyResolver::Resolve<Containers>()->commonRemoteConfig->data.gemShopRvAmount = amount;
  }
  static float Diamonds() { return DependencyResolver::Resolve<CurrencyManager>()->Diamond(); }

  testing::SandboxAdsModule ads;
  ShopRvSection* rewarded = nullptr;
};

TEST_F(ShopRvSectionTest, WithoutAReadyVideoATapDoesNothing) {
  testing::LogCapture log;
  float before = Diamonds();
  EXPECT_EQ(rewarded->gemCard.amountLabel->Text(), "3");
  rewarded->gemCard.button->Clicked.Emit();
  // Long enough for a video to load, so a tap that was merely put off until one is ready would
  // show up here.
  frames.StepSeconds(LOAD_SECONDS);
  EXPECT_EQ(Diamonds(), before);
  EXPECT_FALSE(Button::Find("adCloseButton"));
  EXPECT_FALSE(log.Contains(WATCHED));
}

TEST_F(ShopRvSectionTest, OnlyAVideoWatchedToTheEndGrantsTheConfiguredDiamonds) {
  struct Case {
    int amount;
    double watchSeconds;
    bool watched;
    float granted;
  };
  const float rewardSeconds = AdsSandboxSettings{}.rewardSeconds;
  StartAds();
  // A watch one second past the reward time pays the amount. With an amount of 0 it pays nothing
  // but is still logged as watched, and closing at a third of the reward time gives neither
  // diamonds nor log line.
  for (auto [amount, watchSeconds, watched, granted] :
       {Case{3, rewardSeconds + 1, true, 3}, {0, rewardSeconds + 1, true, 0}, {5, rewardSeconds / 3, false, 0}}) {
    SetAmount(amount);
    testing::LogCapture log;
    float before = Diamonds();
    rewarded->gemCard.button->Clicked.Emit();
    // Gives the ad two frames to come up before the watching time is counted.
    frames.Step(2);
    frames.StepSeconds(watchSeconds);
    CloseAd();
    frames.StepSeconds(LOAD_SECONDS);
    EXPECT_EQ(Diamonds(), before + granted) << amount;
    EXPECT_EQ(log.Contains(WATCHED), watched) << amount;
    frames.StepSeconds(LOAD_SECONDS);
    ASSERT_TRUE(services::TarsidoGame::Ads::IsRewardedReady()) << "the next video loads after a close";
  }
}

}  // namespace
}  // namespace lorimend
