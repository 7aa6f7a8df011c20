// Purchases from the player's side: the whole game on the fixture story, the sandbox store's sheet answered by taps,
// and the balances and ownership read from the save as the next launch would read them.

#include "journeys/StoryJourney.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/io/Files.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/panels/UIManager.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/shop/ShopPanel.h"
#include "services/bootstrap/TarsidoGame.h"
#include "vendors/sandbox/StoreLedger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

// Buys through taps on the shop and the sandbox store's sheet, then compares two records on disk:
// the saved game and the store's ledger of orders. Purchase goes from shop to sheet to answering
// pop-up and closes the shop again, so calls can follow one another. The tests that shop begin
// with Start, which waits for the store. The tests about kills edit the ledger or swap the data
// folder while no game runs, then launch on the result and expect one whole grant.
constexpr std::string_view BUY = "storeBuyButton";
constexpr std::string_view CANCEL = "storeCancelButton";
constexpr std::string_view POP_UP_OK = "GenericPopUp/popup/content/buttonRow/popupButton";
constexpr std::string_view SHOP_BUTTON = "TopBar/row/shopButton";
constexpr std::string_view SHOP_CLOSE = "ShopPanel/header/closeButton";
constexpr double SHEET_LIMIT_SECONDS = 5;
constexpr std::string_view NO_POP_UP = "(no pop-up)";
// Where a finger drags the shop's list, in window pixels.
constexpr Vec2 DRAG_FROM{270, 560};
// Ten moves of 40 pixels make a drag of 400, from y 560 to 960 downwards or to 160 upwards.
constexpr int DRAG_STEPS = 10;
constexpr float DRAG_STEP_PIXELS = 40;
constexpr int MAX_DRAGS = 8;
constexpr int64_t DAY_SECONDS = 86'400;
// The first launch's starter grant.
constexpr float STARTER_DIAMONDS = 10;
constexpr float STARTER_TICKETS = 5;

// Helpers that return a value report with EXPECT, because ASSERT can be used only in functions
// returning void.
class StorePurchaseJourney : public StoryJourney {
 protected:
  // Launches and plays until the purchase manager and the store are ready.
  void Start() {
    Launch();
    // The shop button alone does not show that a purchase can be made, so the manager and the
    // store are waited for as well.
    ASSERT_TRUE(PlayUntil([this] {
      return DependencyResolver::Resolve<IAPManager>() && services::TarsidoGame::Iap::IsReady() && Find(SHOP_BUTTON);
    })) << DescribeScreen();
  }

  // Declined payments, through the sandbox's own setting.
  void DeclinePayments() {
    // This writes the setting and names its file for the launch, so it has to be called before
    // Start.
    const std::filesystem::path patch = folder.Path() / "decline.json";
    ASSERT_TRUE(Files::WriteAtomically(patch, R"({"sandbox": {"store": {"declinePayments": true}}})"));
    settingsFile = patch;
  }

  // The shop's button of each product the journeys buy.
  static std::string_view ShopButton(std::string_view localId) {
    static const std::map<std::string_view, std::string_view> buttons{
        {"starterpack", "starterButton"},
        {"removeads", "removeAdsButton"},
        {"vantor.weeklysub", "weeklyButton"},
        {"vantor.weeklysubpro", "weeklyProButton"},
    };
    // An id missing from the table throws here, so a new product needs its row above before
    // Purchase can buy it.
    return buttons.at(localId);
  }

  // Opens the shop from the top bar and scrolls its list until the button shows.
  bool ShowInShop(std::string_view button) {
    EXPECT_TRUE(TapItem(SHOP_BUTTON)) << DescribeScreen();
    driver->Step(1);
    // Back to the list's top first, then down through it.
    for (int drag = 0; drag < MAX_DRAGS && !Find(button); ++drag) Drag(+1);
    // Dragging up moves on down the list, with up to sixteen drags against eight on the way to the
    // top. Both loops end as soon as the button is found.
    for (int drag = 0; drag < 2 * MAX_DRAGS && !Find(button); ++drag) Drag(-1);
    return Find(button).has_value();
  }

  // A finger's drag down (+1) or up (-1) the screen.
  void Drag(int direction) {
    driver->Press(DRAG_FROM);
    for (int step = 1; step <= DRAG_STEPS; ++step) {
      // Each position is counted from the starting point, not from the last move, and gets a frame
      // of its own so that the game sees a gradual drag and not one jump.
      driver->Move({DRAG_FROM.x, DRAG_FROM.y + static_cast<float>(direction * step) * DRAG_STEP_PIXELS});
      driver->Step(PlaytestDriver::FRAME_SECONDS);
    }
    driver->Release();
    driver->Step(1);
  }

  // Buys on the store's sheet with the button and closes the pop-up that answers; the pop-up's text.
  std::string Purchase(const std::string& localId, std::string_view button) {
    // The button is BUY or CANCEL. Either answer brings a pop-up, which has to be closed before
    // the shop's own close button is tapped.
    EXPECT_TRUE(ShowInShop(ShopButton(localId))) << localId << "\n" << DescribeScreen();
    TapItem(ShopButton(localId));
    // The sheet is polled for up to five seconds. If it never comes, the loop just ends and the
    // tap below reports the failure.
    for (double waited = 0; !Find(button) && waited < SHEET_LIMIT_SECONDS; waited += STEP_SECONDS)
      driver->Step(STEP_SECONDS);
    EXPECT_TRUE(TapItem(button)) << localId << "\n" << DescribeScreen();
    driver->Step(1);
    // The text is read before OK is tapped, since that tap closes the pop-up.
    std::string text = PopUpText();
    EXPECT_TRUE(TapItem(POP_UP_OK)) << localId << "\n" << DescribeScreen();
    driver->Step(1);
    EXPECT_TRUE(TapItem(SHOP_CLOSE)) << localId << "\n" << DescribeScreen();
    driver->Step(1);
    return text;
  }

  // Without a pop-up this gives the NO_POP_UP text, which callers can poll against and which reads
  // plainly in a failed comparison.
  std::string PopUpText() const {
    for (const auto& item : driver->Screen())
      if (item.path.ends_with("GenericPopUp/popup/content/description")) return item.text;
    return std::string(NO_POP_UP);
  }

  // Reads the save from disk. A missing save fails the test but still yields a default GameData,
  // so the caller's remaining checks can run.
  GameData Saved() const {
    std::optional<GameData> saved = SavedGame();
    EXPECT_TRUE(saved);
    return saved.value_or(GameData{});
  }

  // The ledger lies under the persistent folder, so a copy of that folder takes the store's orders
  // along with the save.
  std::filesystem::path LedgerFile() const { return folder.Path() / "persistent" / "sandbox" / StoreLedger::FILE_NAME; }

  // Closes the game before reading, so it belongs at the end of a test. The ledger has to hold no
  // order at all, not merely no confirmed one.
  void ExpectNothingBought() {
    Close();
    GameData saved = Saved();
    EXPECT_EQ(saved.currency.diamond, STARTER_DIAMONDS);
    EXPECT_EQ(saved.currency.ticket, STARTER_TICKETS);
    EXPECT_EQ(saved.iap, IAPState{});
    EXPECT_TRUE(StoreLedger(LedgerFile()).Orders().empty());
  }

  // The shipped catalog's store id, also while no game runs.
  static std::string StoreId(std::string_view localId) { return "com.lorimend.game." + std::string(localId); }
};

TEST_F(StorePurchaseJourney, EachKindOfProductBoughtOnTheSheetIsGrantedAndKept) {
  Start();
  // Read before the first purchase, as the starting point for the subscription's expiry below.
  const auto boughtAt = static_cast<int64_t>(Clock::Get().UtcSeconds());

  EXPECT_EQ(Purchase("starterpack", BUY), "STARTER PACK purchased successfully!");
  EXPECT_EQ(Purchase("removeads", BUY), "Remove Ads purchased successfully!");
  EXPECT_EQ(Purchase("vantor.weeklysub", BUY), "Weekly Subscription has been activated successfully!");

  Close();
  GameData saved = Saved();
  // The starter pack adds 60 diamonds and 5 tickets to the first grant, which makes 70 and 10.
  EXPECT_EQ(saved.currency.diamond, STARTER_DIAMONDS + 60);
  EXPECT_EQ(saved.currency.ticket, STARTER_TICKETS + 5);
  EXPECT_TRUE(saved.iap.isAdRemoved);
  EXPECT_TRUE(saved.iap.isAdRemovedBySubscription);
  // The subscription must not appear in this list; it is kept with its expiry among the active
  // subscriptions.
  EXPECT_EQ(saved.iap.purchasedNonConsumableIds, std::vector<std::string>{StoreId("removeads")});
  ASSERT_EQ(saved.iap.activeSubscriptions.size(), 1u);
  EXPECT_EQ(saved.iap.activeSubscriptions[0].productId, StoreId("vantor.weeklysub"));
  // The minute of tolerance takes up the time that passes between reading the clock and buying the
  // subscription, the last of the three purchases.
  EXPECT_NEAR(static_cast<double>(saved.iap.activeSubscriptions[0].expiresUnix - boughtAt),
              IapProducts::SUBSCRIPTION_DAYS * DAY_SECONDS, 60);
  const StoreLedger ledger(LedgerFile());
  for (const LedgerOrder& order : ledger.Orders()) EXPECT_EQ(order.state, OrderState::Confirmed) << order.productId;
}

// Every button of the shop opens the store's sheet of its own product, and each of the three links its own page.
TEST_F(StorePurchaseJourney, EveryShopButtonAsksTheStoreForItsOwnProductAndEachLinkOpensItsPage) {
  Start();
  ASSERT_TRUE(TapItem(SHOP_BUTTON)) << DescribeScreen();
  driver->Step(1);
  ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>();
  ASSERT_TRUE(shop);
  ScrollView& list = *shop->GetNode().FindInChildren<ScrollView>(true);
  // Scrolls the list straight to the button's node instead of dragging, then asks the screen
  // whether the button really shows.
  auto reveal = [&](std::string_view button) {
    const Node* node = shop->GetNode().FindDescendant(button, true);
    EXPECT_TRUE(node) << button;
    if (node) list.ScrollTo(*node);
    driver->Step(1);
    return Find(button).has_value();
  };
  struct Case {
    std::string_view button;
    // The sandbox store's title of the product.
    std::string_view sheet;
  };
  // Each round cancels the sheet and closes the pop-up, which frees the shop for the next button
  // and leaves no order behind for the final check.
  for (auto [button, sheet] :
       {Case{"starterButton", "STARTER PACK"}, Case{"midButton", "POWER PACK"}, Case{"premiumButton", "ULTIMATE PACK"},
        Case{"diamond1Button", "Gem Pack 1"}, Case{"diamond2Button", "Gem Pack 2"},
        Case{"diamond3Button", "Gem Pack 3"}, Case{"diamond4Button", "Gem Pack 4"},
        Case{"diamond5Button", "Gem Pack 5"}, Case{"removeAdsButton", "Remove Ads"},
        Case{"ticket1Button", "Ticket Pack 1"}, Case{"ticket2Button", "Ticket Pack 2"},
        Case{"ticket3Button", "Ticket Pack 3"}, Case{"ticket4Button", "Ticket Pack 4"},
        Case{"ticket5Button", "Ticket Pack 5"}, Case{"ticket6Button", "Ticket Pack 6"},
        Case{"weeklyButton", "Weekly Subscription"}, Case{"weeklyProButton", "Pro Weekly"}}) {
    ASSERT_TRUE(reveal(button)) << button << "\n" << DescribeScreen();
    TapItem(button);
    for (double waited = 0; !Find(CANCEL) && waited < SHEET_LIMIT_SECONDS; waited += STEP_SECONDS)
      driver->Step(STEP_SECONDS);
    const auto screen = driver->Screen();
    EXPECT_TRUE(std::ranges::any_of(screen, [sheet](const auto& item) { return item.text == sheet; }))
        << button << "\n"
        << DescribeScreen();
    ASSERT_TRUE(TapItem(CANCEL)) << button << "\n" << DescribeScreen();
    driver->Step(1);
    ASSERT_TRUE(TapItem(POP_UP_OK)) << button << "\n" << DescribeScreen();
    driver->Step(1);
  }

  // The program "true" does nothing and succeeds, so no browser opens while the signal still
  // reports each address.
  UrlOpener::SetProgram("true");
  std::vector<std::string> opened;
  // Declared after the vector it fills, so it is destroyed first and cannot write to a vector that
  // is gone.
  ScopedConnection watching = UrlOpener::Opened.Connect([&opened](const std::string& url) { opened.push_back(url); });
  for (std::string_view link : {"privacyPolicyBtn", "termsOfUseBtn", "manageSubscriptionBtn"}) {
    ASSERT_TRUE(reveal(link)) << link << "\n" << DescribeScreen();
    TapItem(link);
    driver->Step(1);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://lorimend.com/privacy", "https://lorimend.com/privacy",
                                              "https://lorimend.com/account/subscriptions"}));
  ExpectNothingBought();
}

TEST_F(StorePurchaseJourney, EachKindCancelledOnTheSheetChangesNothing) {
  Start();
  for (const char* id : {"starterpack", "removeads", "vantor.weeklysub"})
    EXPECT_EQ(Purchase(id, CANCEL), "Purchase was cancelled.") << id;
  ExpectNothingBought();
}

TEST_F(StorePurchaseJourney, EachKindDeclinedChangesNothing) {
  DeclinePayments();
  Start();
  for (const char* id : {"starterpack", "removeads", "vantor.weeklysub"})
    EXPECT_EQ(Purchase(id, BUY), "Payment was declined. Please check your payment method.") << id;
  ExpectNothingBought();
}

TEST_F(StorePurchaseJourney, ASubscriptionLapsesAWeekLaterWhenTheGameComesBack) {
  Start();
  Purchase("vantor.weeklysubpro", BUY);
  // Read while the game still runs, so the subscription has to be in the save without waiting for
  // a close.
  ASSERT_TRUE(Saved().iap.isAdRemovedBySubscription);

  driver->Pause();
  // Skips to a minute past the end of the term: for seven days that is 604,800 + 60 = 604,860
  // seconds. The skip lies between pause and resume, so the lapse has to be noticed on coming
  // back.
  driver->Skip(static_cast<double>(IapProducts::SUBSCRIPTION_DAYS * DAY_SECONDS) + 60);
  driver->Resume();
  driver->Step(1);

  EXPECT_FALSE(DependencyResolver::Resolve<IAPManager>()->IsAdRemoved());
  EXPECT_FALSE(DependencyResolver::Resolve<IAPManager>()->IsSubscriptionActive("vantor.weeklysubpro"));
  Close();
  EXPECT_FALSE(Saved().iap.isAdRemovedBySubscription);
  EXPECT_FALSE(Saved().iap.isAdRemoved);
}

TEST_F(StorePurchaseJourney, AnOrderPaidBeforeAKillIsGrantedExactlyOnce) {
  // The store took the payment; the game was killed before it heard of it.
  {
    // No launch has run yet, so the ledger's folder is made here before the order is saved.
    std::filesystem::create_directories(LedgerFile().parent_path());
    StoreLedger ledger(LedgerFile());
    LedgerOrder paid;
    paid.productId = StoreId("diamondpack2");
    paid.price = 4.99;
    paid.currency = "USD";
    ledger.Add(paid);
    ASSERT_TRUE(ledger.Save());
  }
  Launch();
  // No tap leads to this pop-up: the launch itself has to pick up the paid order and grant it.
  ASSERT_TRUE(PlayUntil([this] { return PopUpText() != NO_POP_UP; })) << DescribeScreen();
  EXPECT_EQ(PopUpText(), "Gem Pack 2 purchased successfully!");
  Close();
  // The pack's 110 diamonds on top of the first 10 make 120.
  EXPECT_EQ(Saved().currency.diamond, STARTER_DIAMONDS + 110);
  ASSERT_EQ(StoreLedger(LedgerFile()).Orders().size(), 1u);
  EXPECT_EQ(StoreLedger(LedgerFile()).Orders()[0].state, OrderState::Confirmed);

  // Killed again after the grant was saved, before the store heard of it: handed over once more, not granted.
  {
    StoreLedger ledger(LedgerFile());
    // Turns the order back to pending while the save keeps its diamonds, which is the state
    // between the grant and its confirmation.
    ledger.Orders()[0].state = OrderState::Pending;
    ASSERT_TRUE(ledger.Save());
  }
  std::string log = RelaunchProgram("relaunch", 20);
  // The log line shows that the order was handed over again and recognised. The balance alone,
  // still 120 and not 230, would look the same if it had never come.
  EXPECT_NE(log.find("suppressed"), std::string::npos) << log;
  EXPECT_EQ(Saved().currency.diamond, STARTER_DIAMONDS + 110);
  EXPECT_EQ(StoreLedger(LedgerFile()).Orders()[0].state, OrderState::Confirmed);
}

TEST_F(StorePurchaseJourney, AKillAfterThePacksFirstRowEndsInOneWholeGrant) {
  Start();
  const std::filesystem::path persistent = folder.Path() / "persistent";
  const std::filesystem::path killed = folder.Path() / "killed";
  // The data folder as a kill just after the pack's first row would leave it.
  int rows = 0;
  ScopedConnection atRow = CurrencyManager::OnCurrencyAdded.Connect([&](CurrencyType, float) {
    // The pack adds two currencies with one signal each, so the copy is taken once, at the second
    // signal, while the purchase is still under way.
    if (++rows == 2) std::filesystem::copy(persistent, killed, std::filesystem::copy_options::recursive);
  });
  Purchase("starterpack", BUY);
  // Disconnected before the close, so that nothing later can raise the count.
  atRow = {};
  Close();
  ASSERT_EQ(rows, 2);
  // The finished game's folder has to go first, because a rename does not replace a folder that
  // has files in it. This waits for Close, so the running game is not using it.
  std::filesystem::remove_all(persistent);
  std::filesystem::rename(killed, persistent);

  RelaunchProgram("relaunch", 20);
  const GameData saved = Saved();
  // Again 70 diamonds and 10 tickets: a first row granted twice would show 130 diamonds, and a
  // lost second row 5 tickets.
  EXPECT_EQ(saved.currency.diamond, STARTER_DIAMONDS + 60);
  EXPECT_EQ(saved.currency.ticket, STARTER_TICKETS + 5);
  ASSERT_EQ(StoreLedger(LedgerFile()).Orders().size(), 1u);
  EXPECT_EQ(StoreLedger(LedgerFile()).Orders()[0].state, OrderState::Confirmed);
}

}  // namespace
}  // namespace lorimend::testing
