// The shop and the limited-time offer played through taps alone: the top bar's shop button and its two counters,
// each landing on its section; a diamond pack and a ticket pack bought on the sandbox store sheet, with exact
// balances in the save; and the offer opening by itself only from the second launch on.

#include "game/panels/UIManager.h"
#include "game/store/purchase/RewardService.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"
#include "game/store/shop/ShopPanel.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

constexpr const char* SHOP_BUTTON = "TopBar/row/shopButton";
constexpr const char* DIAMOND_COUNTER = "TopBar/row/DiamondCurrency";
constexpr const char* TICKET_COUNTER = "TopBar/row/ticketCounter";
constexpr const char* SHOP_CLOSE = "ShopPanel/header/closeButton";
constexpr const char* OFFER_CLOSE = "LimitedTimeOffersPanel/card/closeButton";
constexpr const char* STORE_BUY = "storeBuyButton";
constexpr const char* POPUP_OK = "popupButton";
// The shortcut's scroll waits, then glides.
constexpr double SCROLL_SECONDS = ShopPanel::SHORTCUT_SCROLL_DELAY + ShopPanel::SCROLL_SECONDS + 0.5;
constexpr double SHEET_SECONDS = 1;
constexpr double WATCH_SECONDS = 30;
// The offer cascades in before its buttons take taps.
constexpr double OPEN_SECONDS = 1;
constexpr float WINDOW_HEIGHT = 960;

class ShopJourneyTest : public StoryJourney {
 protected:
  static bool ShopOpen() { return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<ShopPanel>(); }
  static bool OfferOpen() {
    return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<LimitedTimeOffersPanel>();
  }

  // Plays on until the top bar answers taps.
  void ReachTheStory() {
    ASSERT_TRUE(PlayUntil([this] { return Find(SHOP_BUTTON).has_value(); })) << DescribeScreen();
  }

  // The section's heading, as far as the player sees it: inside the list, below the shop's header.
  bool SectionInView(std::string_view section) const {
    std::optional<playtest::ScreenItem> header;
    for (const auto& item : driver->Screen()) {
      if (item.path.ends_with(SHOP_CLOSE)) header = item;
    }
    for (const auto& item : driver->Screen()) {
      if (!item.path.ends_with(std::string(section) + "/heading")) continue;
      float headerBottom = header ? header->y + header->height : 0;
      return item.y >= headerBottom && item.y + item.height <= WINDOW_HEIGHT;
    }
    return false;
  }

  void Tap(std::string_view path, double seconds = 1) {
    ASSERT_TRUE(TapItem(path)) << path << " is not on screen:\n" << DescribeScreen();
    driver->Step(seconds);
  }

  // Buys the pack on the sandbox store's sheet and reads the success message away.
  void Buy(std::string_view packButton) {
    Tap(packButton, SHEET_SECONDS);
    Tap(STORE_BUY, SHEET_SECONDS);
    Tap(POPUP_OK);
  }
};

TEST_F(ShopJourneyTest, TheShortcutsLandOnTheirSectionsAndPacksGrantExactlyWhatTheyHold) {
  Launch();
  ReachTheStory();

  Tap(SHOP_BUTTON);
  ASSERT_TRUE(ShopOpen());
  EXPECT_TRUE(SectionInView("StandardPacksPanel")) << "the shop button opens the shop at its top";
  EXPECT_FALSE(SectionInView("TicketPackPanel"));
  Tap(SHOP_CLOSE);
  EXPECT_FALSE(ShopOpen());

  Tap(DIAMOND_COUNTER, SCROLL_SECONDS);
  ASSERT_TRUE(ShopOpen());
  EXPECT_TRUE(SectionInView("DiamondPackPanel")) << DescribeScreen();
  const GameData before = *SavedGame();
  Buy("diamond1Button");
  EXPECT_EQ(SavedGame()->currency.diamond, before.currency.diamond + RewardService::Diamonds("diamondpack1"));
  EXPECT_EQ(SavedGame()->currency.ticket, before.currency.ticket);
  Tap(SHOP_CLOSE);

  Tap(TICKET_COUNTER, SCROLL_SECONDS);
  ASSERT_TRUE(ShopOpen());
  EXPECT_TRUE(SectionInView("TicketPackPanel")) << DescribeScreen();
  const GameData middle = *SavedGame();
  Buy("ticket1Button");
  EXPECT_EQ(SavedGame()->currency.ticket, middle.currency.ticket + RewardService::Tickets("ticketpack1"));
  EXPECT_EQ(SavedGame()->currency.diamond, middle.currency.diamond);
  Tap(SHOP_CLOSE);
  EXPECT_FALSE(ShopOpen());
}

TEST_F(ShopJourneyTest, TheOfferDoesNotOpenOnTheFirstLaunch) {
  Launch();
  ReachTheStory();
  EXPECT_FALSE(PlayUntil(OfferOpen, WATCH_SECONDS));
  EXPECT_EQ(SavedGame()->firstTime.launchCount, 1);
}

TEST_F(ShopJourneyTest, TheOfferOpensByItselfOnceOnTheSecondLaunch) {
  // The first launch runs as a program of its own; this process is the second.
  RelaunchProgram("first", WATCH_SECONDS);
  Launch();
  ASSERT_TRUE(PlayUntil(OfferOpen)) << DescribeScreen();
  driver->Step(OPEN_SECONDS);
  EXPECT_EQ(SavedGame()->firstTime.launchCount, LimitedTimeOffersPanel::MIN_LAUNCH_TO_SHOW);
  EXPECT_GT(SavedGame()->firstTime.limitedOfferDeadlineUnix, 0) << "the countdown's deadline is kept";
  Tap(OFFER_CLOSE);
  EXPECT_FALSE(OfferOpen());
  EXPECT_FALSE(PlayUntil(OfferOpen, WATCH_SECONDS)) << "once in a process";
}

}  // namespace
}  // namespace lorimend::testing
