// Currency flights played through taps alone: packs bought on the sandbox store's sheet fly from their buttons into
// the shop's counter once the success pop-up has closed, a premium option's diamonds fly from the top bar's counter
// to the option, and however the flights overlap or their targets go (the shop closed, the program ended mid-flight)
// every counter ends on the balance the save holds, with nothing left in the air and every pooled floating number
// returned.

#include "engine/scene/SceneManager.h"
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/panels/UIManager.h"
#include "game/store/purchase/RewardService.h"
#include "game/store/shop/ShopPanel.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lorimend::testing {
namespace {

using Router = CurrencyPurchaseFxRouter;

constexpr const char* DIAMOND_COUNTER = "TopBar/row/DiamondCurrency";
constexpr const char* DIAMOND_VALUE = "TopBar/row/DiamondCurrency/value";
constexpr const char* SHOP_DIAMONDS = "ShopPanel/header/words/balances/diamondBalance/value";
constexpr const char* SHOP_CLOSE = "ShopPanel/header/closeButton";
constexpr const char* STORE_BUY = "storeBuyButton";
constexpr const char* POPUP_OK = "popupButton";
constexpr const char* PREMIUM_OPTION = "Break the seal";
constexpr int PREMIUM_PRICE = 10;
// The shop opens on its diamonds after a short wait and glide.
constexpr double SCROLL_SECONDS = ShopPanel::SHORTCUT_SCROLL_DELAY + ShopPanel::SCROLL_SECONDS + 0.5;
constexpr double SHEET_SECONDS = 1;
// The pop-up fades out, and the first icons are on their way.
constexpr double INTO_FLIGHT_SECONDS = 0.4;
// Nine icons and the impact after the last, with room to spare.
constexpr double LANDED_SECONDS = 2.5;
// The counters' impacts with their floating numbers and emoji.
constexpr double FEEDBACK_SECONDS = 4;

class CurrencyFlightJourneyTest : public StoryJourney {
 protected:
  static bool ShopOpen() { return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<ShopPanel>(); }

  void Tap(std::string_view path, double seconds = 1) {
    ASSERT_TRUE(TapItem(path)) << path << " is not on screen:\n" << DescribeScreen();
    driver->Step(seconds);
  }

  void OpenShopOnDiamonds() {
    ASSERT_TRUE(PlayUntil([this] { return Find(DIAMOND_COUNTER).has_value(); })) << DescribeScreen();
    Tap(DIAMOND_COUNTER, SCROLL_SECONDS);
    ASSERT_TRUE(ShopOpen()) << DescribeScreen();
  }

  // Buys the pack on the sandbox sheet; the flight waits for the success pop-up, and starts as it is read away.
  void Buy(std::string_view packButton) {
    Tap(packButton, SHEET_SECONDS);
    Tap(STORE_BUY, SHEET_SECONDS);
    EXPECT_EQ(Router::FlyingIconCount(), 0) << "nothing flies while the pop-up shows";
    EXPECT_GT(Router::DeferredCount(), 0u);
    Tap(POPUP_OK, INTO_FLIGHT_SECONDS);
    EXPECT_GT(Router::FlyingIconCount(), 0) << packButton;
  }

  // The text of the label at the end of this path, tappable or not.
  std::string Shown(std::string_view pathSuffix) const {
    for (const auto& item : driver->Screen()) {
      if (item.path.ends_with(pathSuffix)) return item.text;
    }
    return "(not on screen)";
  }

  bool TapOption(std::string_view label) {
    for (const auto& item : driver->Screen()) {
      if (!item.tappable || item.text != label || item.path.find("hoice") == std::string::npos) continue;
      driver->Tap({item.x + item.width / 2, item.y + item.height / 2});
      return true;
    }
    return false;
  }

  bool OptionShown(std::string_view label) const {
    return std::ranges::any_of(driver->Screen(), [label](const playtest::ScreenItem& item) {
      return item.tappable && item.text == label && item.path.find("hoice") != std::string::npos;
    });
  }

  int SavedDiamonds() const {
    std::optional<GameData> game = SavedGame();
    EXPECT_TRUE(game);
    return game ? static_cast<int>(game->currency.diamond) : -1;
  }

  // Every diamond counter on screen, once every flight has landed; one off screen shows the balance when it comes
  // back, and none is left held.
  void ExpectCountersOnTheSavedBalance() {
    driver->Step(LANDED_SECONDS);
    EXPECT_EQ(Router::FlyingIconCount(), 0);
    EXPECT_EQ(Router::DeferredCount(), 0u);
    const int saved = SavedDiamonds();
    for (CurrencyDisplayUI* counter : SceneManager::Get().FindAll<CurrencyDisplayUI>(true)) {
      if (counter->Currency() != CurrencyType::Diamond) continue;
      if (counter->IsActiveAndEnabled()) EXPECT_EQ(counter->DisplayedValue(), saved) << counter->GetNode().Path();
      EXPECT_FALSE(counter->IsExternallyDriven()) << counter->GetNode().Path();
    }
    // Once the impacts have played, every pooled floating number of the counters is back in its pool. (Emoji
    // pools also serve the story's emotion effects, which go on meanwhile.)
    driver->Step(FEEDBACK_SECONDS);
    for (UIValueFeedbackPoolItem* item : SceneManager::Get().FindAll<UIValueFeedbackPoolItem>(true)) {
      EXPECT_FALSE(item->GetNode().ActiveSelf()) << item->GetNode().Path();
    }
  }

  void PlayToThePremiumOption() {
    picks = {"(none yet)"};
    ASSERT_TRUE(PlayUntil([this] { return OptionShown(PREMIUM_OPTION); })) << DescribeScreen();
    picks.clear();
    driver->Step(1);
  }
};

TEST_F(CurrencyFlightJourneyTest, TwoPacksBoughtBackToBackEndEveryCounterOnTheSavedBalance) {
  Launch();
  OpenShopOnDiamonds();
  const int before = SavedDiamonds();
  Buy("diamond1Button");
  // The second pack is bought while the first one's icons are still in the air.
  Buy("diamond2Button");
  ExpectCountersOnTheSavedBalance();
  EXPECT_EQ(SavedDiamonds(),
            before + RewardService::Diamonds("diamondpack1") + RewardService::Diamonds("diamondpack2"));
  EXPECT_EQ(Shown(SHOP_DIAMONDS), std::to_string(SavedDiamonds()));
}

TEST_F(CurrencyFlightJourneyTest, ClosingTheShopMidFlightThenSpendingOnAPremiumOptionEndsOnTheSavedBalance) {
  Launch();
  PlayToThePremiumOption();
  const int before = SavedDiamonds();
  OpenShopOnDiamonds();
  Buy("diamond1Button");
  // The shop goes with the pack's icons on their way into its counter.
  Tap(SHOP_CLOSE, INTO_FLIGHT_SECONDS);
  EXPECT_FALSE(ShopOpen());
  ASSERT_TRUE(TapOption(PREMIUM_OPTION)) << DescribeScreen();
  driver->Step(INTO_FLIGHT_SECONDS);
  EXPECT_GT(Router::FlyingIconCount(), 0) << "the price flies to the option";
  ExpectCountersOnTheSavedBalance();
  EXPECT_EQ(SavedDiamonds(), before + RewardService::Diamonds("diamondpack1") - PREMIUM_PRICE);
  EXPECT_EQ(Shown(DIAMOND_VALUE), std::to_string(SavedDiamonds()));
  OpenShopOnDiamonds();
  EXPECT_EQ(Shown(SHOP_DIAMONDS), std::to_string(SavedDiamonds()));
}

TEST_F(CurrencyFlightJourneyTest, AProgramEndedMidFlightOpensOnTheSavedBalance) {
  Launch();
  PlayToThePremiumOption();
  const int before = SavedDiamonds();
  ASSERT_TRUE(TapOption(PREMIUM_OPTION)) << DescribeScreen();
  driver->Step(INTO_FLIGHT_SECONDS);
  ASSERT_GT(Router::FlyingIconCount(), 0);
  Close();
  EXPECT_EQ(SavedDiamonds(), before - PREMIUM_PRICE);

  Launch();
  ASSERT_TRUE(PlayUntil([this] { return Find(DIAMOND_COUNTER).has_value(); })) << DescribeScreen();
  EXPECT_EQ(Shown(DIAMOND_VALUE), std::to_string(before - PREMIUM_PRICE));
  ExpectCountersOnTheSavedBalance();
}

}  // namespace
}  // namespace lorimend::testing
