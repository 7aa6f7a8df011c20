/*
 * Runs purchases, restores and price look-ups through the purchase manager and checks what ends up
 * on disk, in the order ledger, in the pop-up and in the events raised. A test usually starts the
 * services, places a game node with the save, currencies, catalogs, pop-up and manager, then buys
 * through a helper that presses a button on the store's sheet and waits for the manager to be
 * idle. The game goes in after the services are ready, except where a test needs them absent,
 * unavailable or replaced by a scripted store. State is read back from files, so a change held in
 * memory alone does not pass.
 */
#include "game/store/purchase/IAPManager.h"

#include "engine/core/DependencyResolver.h"
#include "engine/platform/Reachability.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "game/content/Containers.h"
#include "game/panels/GenericPopUp.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/purchase/RewardCatalog.h"
#include "game/store/purchase/RewardKind.h"
#include "services/bootstrap/ServicesLaunch.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/modules/IIapModule.h"
#include "services/iap/TransactionDedupe.h"
#include "testing/LogCapture.h"
#include "vendors/sandbox/StoreLedger.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using services::TarsidoGame;
using Heard = std::vector<std::string>;

// Node names on the sandbox store's sheet. Buy waits for the first to show that the sheet is open,
// even when it is going to tap the second.
constexpr const char* BUY = "storeBuyButton";
constexpr const char* CANCEL = "storeCancelButton";
// 604,800 seconds, the length expected of one weekly period.
constexpr int64_t WEEK_SECONDS = 7 * 86'400;

// A product the shipped catalogs do not hold: its row in the store catalog and its grants.
struct ExtraProduct {
  // PlaceGame derives the store id from this by putting "store." in front, so "gems100" is sold as
  // "store.gems100".
  std::string localId;
  // May be empty: such a product still sells, and its message then falls back to the bare id.
  std::vector<RewardGrant> grants;
};

// A store that answers every purchase at once with the reason it is given, or pays when it has none. It gives the
// answers a phone's store gives and the sandbox's never does, such as a consumable refused as owned already.
class AnsweringStore final : public services::IIapModule {
 public:
  std::string ModuleName() const override { return "IAP"; }
  bool IsReady() const override { return true; }
  Task<> InitializeAsync() override { co_return; }
  void Shutdown() override {}
  Task<> InitializeCatalogAsync(std::vector<services::ProductDefinition> /*catalog*/) override { co_return; }
  Task<services::PurchaseResult> PurchaseAsync(std::string productId) override {
    services::PurchaseResult result;
    // An empty refusal means the purchase is paid, so a freshly made store sells until a test sets
    // a reason.
    result.success = refusal.empty();
    result.failureReason = refusal;
    // Built before productId is moved from on the next line; swapped, the id could lose its
    // product part. Two sales of one product get the same transaction id, so a test that expects
    // two grants needs two products.
    result.transactionId = "order-" + productId;
    result.productId = std::move(productId);
    co_return result;
  }
  Task<bool> RestorePurchasesAsync() override { co_return false; }
  bool IsSubscribed(std::string_view /*productId*/) const override { return false; }
  bool IsPurchased(std::string_view /*productId*/) const override { return false; }
  bool TryGetSubscriptionStatus(std::string_view productId, services::SubscriptionStatus& status) const override {
    // Resets whatever the caller passed in, so no older status survives beside the false answer.
    status = {};
    status.productId = productId;
    return false;
  }
  std::optional<std::string> GetLocalizedPrice(std::string_view /*productId*/) const override { return std::nullopt; }
  // The handler is dropped and the connection is empty: this store hands over no unclaimed orders.
  ScopedConnection OnUnclaimedDelivery(std::function<void(const services::PurchaseResult&)> /*handler*/) override {
    return {};
  }
  void MarkGranted(std::string_view /*transactionId*/) override {}

  // The reason given to the next purchase. It is read at the moment of the call, so a test may
  // change it between purchases while it holds the store.
  std::string refusal;
};

// The game's side of purchases over the real service modules and the sandbox store: the save, the currencies, the
// shipped catalogs, the message pop-up and the purchase manager, placed once the services run.
class IAPManagerTest : public testing::ServicesLaunch {
 protected:
  // Starts the services, answering the consent screen of a first launch, then places the game.
  void Start(bool again = false) {
    if (again) {
      Relaunch();
    } else {
      Launch();
    }
    // The consent screen belongs to a first launch, so after a relaunch the module may be ready
    // without it. Waiting for either one serves both cases. ASSERT_ macros need a helper that
    // returns void, which is why Start and its siblings return nothing.
    ASSERT_TRUE(StepUntil([] { return TarsidoGame::Iap::IsReady() || Shown("consentAcceptAllButton"); }));
    if (Shown("consentAcceptAllButton")) Tap("consentAcceptAllButton");
    ASSERT_TRUE(StepUntil(TarsidoGame::Iap::IsReady));
    // Comes last, so the manager wakes with the purchase module ready.
    PlaceGame();
  }

  // As the program ends and starts again on the same folder.
  void Restart() {
    // The events are static and outlive the game node. Old recorders left connected would write
    // each later event into the list a second time.
    _watches.clear();
    // Lets a loop call Restart from its first round, where nothing has run yet and a plain first
    // launch is due.
    if (!_game) {
      Start();
      return;
    }
    _game->Destroy();
    Start(true);
  }

  void PlaceGame(const std::vector<ExtraProduct>& extra = {}) {
    // The node stays inactive until its components are added, the catalogs filled and the
    // recorders connected. Activation at the end then starts them together, with their data in
    // place.
    Node& game = SceneManager::Get().Active()->Root().AddChild("Game", false);
    _game = &game;
    game.Add<Canvas>();
    services::IapCatalog shipped;
    ASSERT_TRUE(Settings::Read("iap_catalog", shipped));
    // A copy of the shipped rows, so extra products are added for this game alone and the result
    // is moved into the holder below.
    std::vector<services::IapProductEntry> products = shipped.Products();
    auto& rewards = game.Add<RewardCatalog>();
    ASSERT_TRUE(rewards.LoadShipped());
    for (const ExtraProduct& product : extra) {
      // The reference holds until the next emplace_back, which may move the rows, so it is used
      // within this round and not kept.
      services::IapProductEntry& row = products.emplace_back();
      row.localId = product.localId;
      row.androidProductId = "store." + product.localId;
      rewards.entries.push_back({product.localId, product.grants});
    }
    game.Add<Containers>().iapCatalog = services::IapCatalog(std::move(products));
    save = &game.Add<UserDataManager>();
    currency = &game.Add<CurrencyManager>();
    popUp = &AddPopUp(game);
    manager = &game.Add<IAPManager>();
    // Makes a handler that writes the label and the event's value as one string, such as "pack
    // diamondpack1". Tests compare the whole list, so an extra, missing or misplaced event fails
    // them.
    auto record = [this](const char* what) {
      return [this, what](const std::string& value) { heard.push_back(fmt::format("{} {}", what, value)); };
    };
    _watches.push_back(IAPManager::OnPackPurchased.Connect(record("pack")));
    _watches.push_back(IAPManager::OnSubscriptionPurchased.Connect(record("subscribed")));
    _watches.push_back(IAPManager::OnSubscriptionRemoved.Connect(record("removed")));
    _watches.push_back(IAPManager::OnPurchaseError.Connect(record("error")));
    // Declared before its watch, so the connection is cut before the flag it writes to goes out of
    // scope.
    bool started = false;
    ScopedConnection startWatch = UserDataManager::GameStart.Connect([&started] { started = true; });
    // Cleared before activation and not after it: an order handed over while the game wakes up
    // must stay in the list for the test to see.
    heard.clear();
    game.SetActive(true);
    // Allows one second beyond the save manager's own wait, so a start that uses up that wait
    // still passes.
    ASSERT_TRUE(StepUntil([&] { return started; }, UserDataManager::STARTER_GRANT_WAIT_SECONDS + 1));
  }

  // Builds by hand the node tree the pop-up works on and connects its labels and button. The root
  // is activated after the wiring, so the component does not wake with null parts.
  static GenericPopUp& AddPopUp(Node& parent) {
    Node& root = parent.AddChild("popUp", false);
    root.Stretch();
    root.Add<Image>();
    auto& popUp = root.Add<GenericPopUp>();
    Node& window = root.AddChild("window");
    auto& popup = window.Add<Popup>();
    window.Add<CanvasGroup>();
    popup.descriptionTxt = &window.AddChild("description").Add<Label>();
    Node& button = window.AddChild("buttonRow").AddChild("popupButton");
    popup.button = &button.Add<Button>();
    popup.btnTxt = &button.AddChild("text").Add<Label>();
    popUp.popup = &popup;
    root.SetActive(true);
    return popUp;
  }

  // Starts the purchase and answers the store's sheet with the button, when one is given.
  void Buy(const std::string& localId, std::optional<std::string> button = BUY) {
    // The manager has one entry point for subscriptions and another for packs; the catalog row
    // decides which is used. An id without a row counts as a pack.
    if (IapProducts::IsSubscription(localId)) {
      manager->PurchaseSubscription(localId);
    } else {
      manager->PurchasePack(localId);
    }
    // Pass no button when no sheet will open, as when offline or when the product is owned
    // already. Waiting for the sheet would then time out.
    if (button) {
      ASSERT_TRUE(StepUntil([] { return Shown(BUY); })) << localId;
      Tap(*button);
    }
    // The flow runs over several frames. Once the manager is idle, the grant, the save and the
    // pop-up can be checked.
    ASSERT_TRUE(StepUntil([this] { return !manager->IsBusy(); })) << localId;
  }

  std::string PopUpText() const { return popUp->IsShowing() ? popUp->popup->Description() : "(no pop-up)"; }

  // What a process started now would read.
  GameData Stored() const {
    // A new reader on the same file sees what was written out and not the running game's memory. A
    // save that is absent or cannot be parsed gives a default GameData, not a failure.
    Preferences reader(Folders::Get().Persistent() / Preferences::FILE_NAME);
    return ParseJson<GameData>(reader.GetString(UserDataManager::SAVE_KEY)).value_or(GameData{});
  }

  // Loads the ledger file again at each call, so the answer follows the store's latest write.
  // Edits to the returned list do not reach the file.
  std::vector<LedgerOrder> Orders() const { return StoreLedger(SandboxFile(StoreLedger::FILE_NAME)).Orders(); }

  // An id without a store id becomes an empty string, so it can go straight into comparisons and
  // messages.
  static std::string StoreId(std::string_view localId) { return IapProducts::StoreId(localId).value_or(""); }

  // These four point into the node made by the latest PlaceGame. They are null before it and must
  // be read again from here after a Restart.
  UserDataManager* save = nullptr;
  CurrencyManager* currency = nullptr;
  GenericPopUp* popUp = nullptr;
  IAPManager* manager = nullptr;
  // Events in the order they came, as "label value". Tests clear it between steps to check one
  // step alone.
  Heard heard;
  testing::LogCapture log;

 private:
  // Declared after the list the handlers write to, so it is destroyed first and no handler can
  // reach a list that is gone.
  std::vector<ScopedConnection> _watches;
  Node* _game = nullptr;
};

// Three packs in a row on one save: gems alone, tickets alone, and both.
TEST_F(IAPManagerTest, EachPackGrantsItsRewardsOnceAndConfirmsTheOrderAfterwards) {
  Start();
  struct Case {
    const char* id;
    float diamonds, tickets;
    const char* popUp;
  };
  for (auto [id, diamonds, tickets, text] : {Case{"diamondpack1", 20, 0, "Gem Pack 1 purchased successfully!"},
                                             Case{"ticketpack2", 0, 10, "Ticket Pack 2 purchased successfully!"},
                                             Case{"starterpack", 60, 5, "STARTER PACK purchased successfully!"}}) {
    heard.clear();
    // Read anew in each round because earlier packs have added to the balance. The amount a pack
    // does not give is checked too: ticketpack2 must add 10 tickets and 0 diamonds.
    const PlayerCurrency before = Stored().currency;
    Buy(id);
    EXPECT_EQ(Stored().currency.diamond, before.diamond + diamonds) << id;
    EXPECT_EQ(Stored().currency.ticket, before.ticket + tickets) << id;
    EXPECT_EQ(heard, Heard{fmt::format("pack {}", id)});
    EXPECT_EQ(PopUpText(), text);
    EXPECT_TRUE(log.Contains(fmt::format("local={} store={}", id, StoreId(id)))) << id;
    ASSERT_FALSE(Orders().empty());
    EXPECT_EQ(Orders().back().state, OrderState::Confirmed) << id;
    // Closed so that the text read in the next round cannot be left over from this one.
    popUp->ClosePopUp();
  }
}

// A kill at any moment of a grant leaves on disk either the whole grant with the record of its order, or neither: the
// store then hands the order over again and it is granted once, whole.
TEST_F(IAPManagerTest, AKillDuringAGrantOfSeveralRowsLeavesTheOrderWholeOrUntouched) {
  Start();
  struct OnDisk {
    PlayerCurrency currency;
    std::string record;
  };
  // Takes the two things that must change together, the balance and the record of granted orders,
  // as a process started at this moment would find them.
  auto onDisk = [this] {
    return OnDisk{Stored().currency, Preferences(Folders::Get().Persistent() / Preferences::FILE_NAME)
                                         .GetString(services::TransactionDedupe::PREFS_KEY)};
  };
  const PlayerCurrency before = Stored().currency;
  std::vector<OnDisk> atKill;
  // The handlers run inside the grant, between its steps, so a copy of the disk taken here stands
  // for a kill at that point.
  ScopedConnection atRow =
      CurrencyManager::OnCurrencyAdded.Connect([&](CurrencyType, float) { atKill.push_back(onDisk()); });
  ScopedConnection atEvent =
      IAPManager::OnPackPurchased.Connect([&](const std::string&) { atKill.push_back(onDisk()); });
  Buy("starterpack");

  ASSERT_EQ(Orders().size(), 1u);
  // The "=" closes the id, so an order "A1" is not taken for found in a record that holds "A10=".
  const std::string recorded = Orders()[0].transactionId + "=";
  // Its diamonds row, its tickets row, and its event.
  ASSERT_EQ(atKill.size(), 3u);
  for (size_t moment = 0; moment < atKill.size(); ++moment) {
    // At all three moments the disk must still hold the old balance and no record. A save after
    // the first row would show 60 diamonds with the tickets missing.
    EXPECT_EQ(atKill[moment].currency, before) << moment;
    EXPECT_EQ(atKill[moment].record.find(recorded), std::string::npos) << moment;
  }
  // Once Buy is done, both halves must be there: 60 diamonds, 5 tickets and the order's record.
  const OnDisk after = onDisk();
  EXPECT_EQ(after.currency.diamond, before.diamond + 60);
  EXPECT_EQ(after.currency.ticket, before.ticket + 5);
  EXPECT_NE(after.record.find(recorded), std::string::npos) << after.record;
}

// Covers the path where the store refuses with AlreadyOwned and the manager turns that into a
// restored entitlement.
TEST_F(IAPManagerTest, RemoveAdsIsOwnedOnceAndBuyingItAgainRestoresItWithoutCurrency) {
  Start();
  Buy("removeads");
  EXPECT_TRUE(manager->IsAdRemoved());
  EXPECT_TRUE(Stored().iap.isAdRemoved);
  EXPECT_EQ(Stored().iap.purchasedNonConsumableIds, std::vector<std::string>{StoreId("removeads")});
  EXPECT_EQ(PopUpText(), "Remove Ads purchased successfully!");

  // The flag lost, the store answers that the product is owned already.
  save->SetAdRemoved(false);
  const PlayerCurrency before = Stored().currency;
  // No button: the store refuses before it opens a sheet.
  Buy("removeads", std::nullopt);

  EXPECT_TRUE(Stored().iap.isAdRemoved);
  // Still one entry: the restore must not list the same store id twice.
  EXPECT_EQ(Stored().iap.purchasedNonConsumableIds, std::vector<std::string>{StoreId("removeads")});
  EXPECT_EQ(Stored().currency, before);
  // The restoring purchase raises the pack event as a normal one does, so listeners hear it twice
  // in all.
  EXPECT_EQ(heard, (Heard{"pack removeads", "pack removeads"}));
  EXPECT_EQ(PopUpText(), "Remove Ads purchased successfully!");
  EXPECT_TRUE(log.Contains("removeads already owned on store (AlreadyOwned) — restoring entitlement."));
}

TEST_F(IAPManagerTest, FailuresChangeNothingAndTellThePlayerWhy) {
  struct Case {
    const char* name;
    bool declinePayments, offline;
    std::optional<std::string> button;
    const char* error;
    const char* popUp;
  };
  const Case cases[] = {
      {"cancelled on the sheet", false, false, CANCEL, "UserCancelled", "Purchase was cancelled."},
      {"declined", true, false, BUY, "PaymentDeclined (The card was declined (sandbox setting))",
       "Payment was declined. Please check your payment method."},
      {"offline", false, true, std::nullopt, "NetworkError",
       "Network error. Please check your connection and try again."},
  };
  for (const Case& c : cases) {
    // Set before Restart so that the launch picks the setting up. Each round assigns it again, so
    // the declined card does not carry over into the offline round.
    changeSandbox = [&c](SandboxSettings& settings) { settings.store.declinePayments = c.declinePayments; };
    Restart();
    // The connection goes down after the game is placed and comes back right after the purchase,
    // so the launches themselves run online.
    Reachability::Set(!c.offline);
    const GameData before = Stored();
    Buy("diamondpack2", c.button);
    Reachability::Set(true);

    // The event carries the store's full reason, detail in brackets included, while the pop-up
    // shows a fixed text chosen from that reason.
    EXPECT_EQ(heard, Heard{fmt::format("error {}", c.error)}) << c.name;
    EXPECT_EQ(PopUpText(), c.popUp) << c.name;
    EXPECT_EQ(Stored().currency, before.currency) << c.name;
    EXPECT_EQ(Stored().iap, before.iap) << c.name;
    EXPECT_TRUE(Orders().empty()) << c.name;
  }
}

TEST_F(IAPManagerTest, AProductOutsideTheCatalogIsAnErrorWithoutPopUpOrStore) {
  Start();
  manager->PurchasePack("nopack");
  manager->PurchaseSubscription("nosub");
  // Two frames give a wrongly opened pop-up or sheet time to appear before the checks that neither
  // is there.
  frames.Step(2);
  EXPECT_EQ(heard, (Heard{"error Pack not found: nopack", "error Subscription not found: nosub"}));
  EXPECT_FALSE(popUp->IsShowing());
  EXPECT_FALSE(Shown(BUY));
}

TEST_F(IAPManagerTest, OnlyOneFlowRunsAtATimeAndTheBoughtPackIsTheOneGranted) {
  Start();
  const PlayerCurrency before = Stored().currency;
  manager->PurchasePack("diamondpack1");
  ASSERT_TRUE(StepUntil([] { return Shown(BUY); }));
  // Asked for while the first pack's sheet is still open. This call and the restore must each be
  // refused without disturbing the waiting purchase.
  manager->PurchasePack("ticketpack6");
  manager->RestorePurchases();
  frames.Step(2);
  EXPECT_EQ(heard, (Heard{"error ExistingPurchasePending", "error ExistingPurchasePending"}));
  EXPECT_EQ(PopUpText(), "A previous purchase is still processing. Please wait a moment.");

  popUp->ClosePopUp();
  // Twice the fade time, so the pop-up is gone before the sheet's button is tapped.
  frames.StepSeconds(GenericPopUp::FADE_DURATION * 2);
  Tap(BUY);
  ASSERT_TRUE(StepUntil([this] { return !manager->IsBusy(); }));
  // The 20 diamonds belong to diamondpack1. Had the refused request replaced the pending id,
  // tickets would have been added instead.
  EXPECT_EQ(Stored().currency.diamond, before.diamond + 20);
  EXPECT_EQ(Stored().currency.ticket, before.ticket);
  EXPECT_EQ(Orders().size(), 1u);
}

TEST_F(IAPManagerTest, AnOrderPaidWhileNobodyWaitedIsGrantedExactlyOnce) {
  changeSandbox = [](SandboxSettings& settings) { settings.store.deferPayments = true; };
  Start();
  const float before = Stored().currency.diamond;
  // The flow ends and the manager is idle again although the payment is still waiting for
  // approval, so nothing is granted here.
  Buy("diamondpack1");
  EXPECT_EQ(Stored().currency.diamond, before) << "the payment is not approved yet";

  // Approved by the next launch, and handed over before anything asks for it.
  changeSandbox = nullptr;
  // The grant happens while the game starts, with no call to the manager from the test.
  Restart();
  EXPECT_EQ(Stored().currency.diamond, before + 20);
  EXPECT_EQ(heard, Heard{"pack diamondpack1"});
  ASSERT_EQ(Orders().size(), 1u);
  EXPECT_EQ(Orders()[0].state, OrderState::Confirmed);

  // Handed over once more, as after a close before the store heard of the grant.
  {
    StoreLedger ledger(SandboxFile(StoreLedger::FILE_NAME));
    // Puts the confirmed order back to pending in the ledger file, so the next launch delivers it
    // a second time.
    ledger.Orders()[0].state = OrderState::Pending;
    ASSERT_TRUE(ledger.Save());
  }
  Restart();
  // The balance stays at 20 above the start and no event is raised, yet the order ends up
  // confirmed: a repeated delivery is acknowledged without a second grant.
  EXPECT_EQ(Stored().currency.diamond, before + 20);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Orders()[0].state, OrderState::Confirmed);
}

TEST_F(IAPManagerTest, ASubscriptionRemovesAdsForSevenDaysThenLapses) {
  Start();
  // Taken before the purchase, whose frames move the clock on. The expiry is therefore compared
  // with a tolerance of 2 seconds.
  const auto boughtAt = static_cast<int64_t>(frames.Clock().UtcSeconds());
  Buy("vantor.weeklysub");
  EXPECT_EQ(heard, Heard{"subscribed vantor.weeklysub"});
  EXPECT_EQ(PopUpText(), "Weekly Subscription has been activated successfully!");
  EXPECT_TRUE(manager->IsSubscriptionActive("vantor.weeklysub"));
  EXPECT_TRUE(manager->IsAdRemoved());
  EXPECT_TRUE(Stored().iap.isAdRemovedBySubscription);
  ASSERT_EQ(Stored().iap.activeSubscriptions.size(), 1u);
  EXPECT_NEAR(static_cast<double>(Stored().iap.activeSubscriptions[0].expiresUnix - boughtAt), WEEK_SECONDS, 2);
  EXPECT_TRUE(manager->IsSubscriptionAutoRenewing("vantor.weeklysub"));
  EXPECT_EQ(manager->GetSubscriptionExpiry("vantor.weeklysub")->time_since_epoch().count(),
            Stored().iap.activeSubscriptions[0].expiresUnix);
  // A subscription in the catalog that was never bought and an id outside the catalog get the same
  // empty answer.
  EXPECT_EQ(manager->GetSubscriptionExpiry("vantor.weeklysubpro"), std::nullopt) << "never bought";
  EXPECT_EQ(manager->GetSubscriptionExpiry("nothing"), std::nullopt);

  heard.clear();
  // One minute past the end of the period, well clear of the 2 seconds allowed above.
  frames.Clock().SkipUtc(WEEK_SECONDS + 60);
  // Regaining focus makes the manager look at its subscriptions again. The frame after it lets
  // that work run.
  SceneManager::Get().NotifyFocus(true);
  frames.Step();

  EXPECT_EQ(heard, Heard{"removed vantor.weeklysub"});
  EXPECT_FALSE(manager->IsSubscriptionActive("vantor.weeklysub"));
  EXPECT_FALSE(manager->IsSubscriptionAutoRenewing("vantor.weeklysub"));
  EXPECT_FALSE(manager->IsAdRemoved());
  EXPECT_FALSE(Stored().iap.isAdRemovedBySubscription);
}

TEST_F(IAPManagerTest, APeriodTheStoreRenewedIsTakenOverWhenTheGameComesBack) {
  Start();
  ScopedConnection renewalWatch = IAPManager::OnSubscriptionRenewed.Connect(
      [this](const std::string& localId) { heard.push_back("renewed " + localId); });
  Buy("vantor.weeklysub");
  const int64_t storeExpiry = Stored().iap.activeSubscriptions[0].expiresUnix;
  struct Case {
    // How far the saved period ends before the store's.
    int64_t behind;
    int renewals;
  };
  // The store's clock a few seconds ahead of the game's is no renewal; the period it has since charged is one.
  for (auto [behind, renewals] : {Case{5, 0}, Case{IAPManager::RENEWAL_MARGIN_SECONDS, 0}, Case{WEEK_SECONDS, 1}}) {
    save->GetSubscriptionEntry(StoreId("vantor.weeklysub"))->expiresUnix = storeExpiry - behind;
    // Reset so that each round counts from zero and the stored count equals the expected renewals
    // of that round.
    save->GetSubscriptionEntry(StoreId("vantor.weeklysub"))->renewalCount = 0;
    save->SaveData();
    heard.clear();

    SceneManager::Get().NotifyFocus(true);
    frames.Step();

    EXPECT_EQ(heard.size(), static_cast<size_t>(renewals)) << behind;
    // The store's expiry is taken over in each round, including those that do not count as a
    // renewal.
    EXPECT_EQ(Stored().iap.activeSubscriptions[0].expiresUnix, storeExpiry) << behind;
    EXPECT_EQ(Stored().iap.activeSubscriptions[0].renewalCount, renewals) << behind;
  }
  // The list was last cleared at the start of the week-long round, so this is the event of that
  // round.
  EXPECT_EQ(heard, Heard{"renewed vantor.weeklysub"});
}

TEST_F(IAPManagerTest, ARestoreBringsBackWhatTheStoreSaysIsOwned) {
  Start();
  Buy("removeads");
  Buy("vantor.weeklysubpro");
  const GameData bought = Stored();
  // The save lost what was bought; the purchase module and the store still know.
  save->Data().iap = IAPState{};
  // Written out, so the restored values read later cannot be the ones from before the loss.
  save->SaveData();
  heard.clear();

  manager->RestorePurchases();
  // Read before a frame has run: the waiting text must be up as soon as the call returns.
  EXPECT_EQ(PopUpText(), "Restoring purchases...");
  ASSERT_TRUE(StepUntil([this] { return !manager->IsBusy(); }));

  EXPECT_EQ(PopUpText(), "Purchases restored successfully.");
  // The subscription comes back without an event of its own; the non-consumable raises the pack
  // event.
  EXPECT_EQ(heard, Heard{"pack removeads"});
  GameData restored = Stored();
  EXPECT_TRUE(restored.iap.isAdRemoved);
  EXPECT_TRUE(restored.iap.isAdRemovedBySubscription);
  EXPECT_EQ(restored.iap.purchasedNonConsumableIds, bought.iap.purchasedNonConsumableIds);
  ASSERT_EQ(restored.iap.activeSubscriptions.size(), 1u);
  EXPECT_EQ(restored.iap.activeSubscriptions[0].expiresUnix, bought.iap.activeSubscriptions[0].expiresUnix);
  EXPECT_EQ(restored.currency, bought.currency);
}

TEST_F(IAPManagerTest, ABuyRightAfterTheRestoreAnswersIsNotRefused) {
  Start();
  manager->RestorePurchases();
  // Stops on the frame where the text changes. The manager must be free on that same frame, even
  // though its watch for ad removal may still be running.
  ASSERT_TRUE(StepUntil([this] { return PopUpText() != "Restoring purchases..."; }));
  EXPECT_FALSE(manager->IsBusy());
  popUp->ClosePopUp();
  heard.clear();
  Buy("diamondpack1");
  EXPECT_EQ(heard, Heard{"pack diamondpack1"});
}

TEST_F(IAPManagerTest, PricesComeFromTheStoreOrElseTheCatalog) {
  Start();
  EXPECT_EQ(manager->GetLocalizedPrice("removeads"), "3.99 USD");
  EXPECT_EQ(manager->GetLocalizedPrice("nothing"), "");
  // Without the services there is no store price, so the answer falls back to the catalog's. The
  // two are told apart by format: "3.99 USD" against "$3.99".
  services::TarsidoSDK::Shutdown();
  EXPECT_EQ(manager->GetLocalizedPrice("removeads"), "$3.99");
}

TEST_F(IAPManagerTest, WithoutAPurchaseModuleEveryFlowFailsPolitely) {
  // Placed without Start, so no purchase module is registered.
  PlaceGame();
  save->SetAdRemoved(true);
  // This node stays inactive and gets no frame, so its manager answers false although the save
  // says ads are removed.
  Node& idle = SceneManager::Get().Active()->Root().AddChild("idle", false);
  EXPECT_FALSE(idle.Add<IAPManager>().IsAdRemoved()) << "nothing is resolved before the first frame";
  EXPECT_TRUE(manager->IsAdRemoved());

  manager->PurchasePack("diamondpack1");
  frames.Step();
  EXPECT_EQ(heard, Heard{"error iap-not-initialized"});
  EXPECT_EQ(PopUpText(), "Purchased Failed.Please try again");

  manager->RestorePurchases();
  frames.Step();
  EXPECT_EQ(PopUpText(), "No purchases available to restore.");
}

// The restore watches for ad removal a second at a time after its answer, and stops watching once it is there.
TEST_F(IAPManagerTest, TheRestoreWatchesForAdRemovalUntilItArrivesOrItsPollsRunOut) {
  Start();
  auto restore = [this] {
    manager->RestorePurchases();
    ASSERT_TRUE(StepUntil([this] { return !manager->IsBusy(); }));
    popUp->ClosePopUp();
  };
  auto finished = [this](std::string_view removed) {
    return log.Contains(fmt::format("[IAP][Restore] finished, adRemovedNow={}", removed));
  };
  // The moment of the last poll, counted from the restore's answer.
  const double lastPoll = IAPManager::RESTORE_POLLS * IAPManager::RESTORE_POLL_SECONDS;

  restore();
  EXPECT_TRUE(log.Contains("[IAP][Restore] RestorePurchasesAsync ok=True, adRemovedBefore=False"));
  // Stops half a poll before the last one; the next step ends half a poll after it. Half steps
  // keep the checks away from the exact moment, where rounding could decide.
  frames.StepSeconds(lastPoll - IAPManager::RESTORE_POLL_SECONDS / 2);
  EXPECT_FALSE(finished("False")) << "still watching before its last poll";
  frames.StepSeconds(IAPManager::RESTORE_POLL_SECONDS);
  EXPECT_TRUE(finished("False"));

  Buy("removeads");
  restore();
  EXPECT_TRUE(log.Contains("[IAP][Restore] RestorePurchasesAsync ok=True, adRemovedBefore=True"));
  // With ads already removed the first poll, at 1.0 intervals, ends the watch. The log still holds
  // the earlier line, but that one says False, so it cannot satisfy this check.
  frames.StepSeconds(IAPManager::RESTORE_POLL_SECONDS * 1.5);
  EXPECT_TRUE(finished("True")) << "done at its first poll";
}

TEST_F(IAPManagerTest, ARestoreTheStoreCannotAnswerRestoresNothing) {
  changeSandbox = [](SandboxSettings& settings) { settings.store.storeUnavailable = true; };
  // Start would fail here because it waits for the module to be ready, which an unavailable store
  // prevents. The launch is therefore done by hand and given a fixed time.
  Launch();
  ASSERT_TRUE(StepUntil([] { return Shown("consentAcceptAllButton"); }));
  Tap("consentAcceptAllButton");
  frames.StepSeconds(ENOUGH_SECONDS);
  ASSERT_TRUE(services::TarsidoSDK::Iap()) << "the purchase module stays registered";
  PlaceGame();

  manager->RestorePurchases();
  ASSERT_TRUE(StepUntil([this] { return !manager->IsBusy(); }));
  EXPECT_EQ(PopUpText(), "No purchases available to restore.");
  EXPECT_TRUE(log.Contains("[IAP][Restore] RestorePurchasesAsync ok=False, adRemovedBefore=False"));
  EXPECT_TRUE(heard.empty());
}

// "Owned already" restores only what is bought once; a consumable refused so is not granted, whatever the words.
TEST_F(IAPManagerTest, AConsumableTheStoreCallsOwnedAlreadyGrantsNothing) {
  PlaceGame();
  auto store = std::make_shared<AnsweringStore>();
  // The manager is already placed when the store is registered, so it has to look the module up
  // when a purchase is made.
  services::TarsidoSDK::Register(store);
  struct Case {
    const char* refusal;
    const char* popUp;
  };
  // Both reasons count as owned already, and diamondpack1 is a consumable, so each must end as a
  // plain error. The second still shows its own text, as that is chosen from the reason alone.
  for (auto [refusal, text] : {Case{"AlreadyOwned", "Purchased Failed.Please try again"},
                               Case{"DuplicateTransaction", "You already own this item."}}) {
    store->refusal = refusal;
    heard.clear();
    const PlayerCurrency before = Stored().currency;
    manager->PurchasePack("diamondpack1");
    frames.Step();
    EXPECT_EQ(heard, Heard{fmt::format("error {}", refusal)}) << refusal;
    EXPECT_EQ(PopUpText(), text) << refusal;
    EXPECT_EQ(Stored().currency, before) << refusal;
    EXPECT_FALSE(log.Contains("restoring entitlement")) << refusal;
  }
}

TEST_F(IAPManagerTest, AProductWithoutANameOfItsOwnIsNamedAfterWhatItGives) {
  using enum RewardKind;
  // One row per naming rule: a single currency gives amount and name, several kinds give "Bundle
  // Package", ad removal gives its title, and no grants leave the bare id.
  PlaceGame({{"gems100", {{Diamond, 100}}},
             {"tickets7", {{Ticket, 7}}},
             {"bundle", {{Diamond, 5}, {Ticket, 5}}},
             {"adfree", {{RemoveAds, 1}}},
             {"token", {}}});
  // No refusal is set, so the purchases are paid at once and one frame is enough to reach the
  // message.
  services::TarsidoSDK::Register(std::make_shared<AnsweringStore>());
  struct Case {
    const char* id;
    const char* popUp;
  };
  for (auto [id, text] :
       {Case{"gems100", "100 Gems purchased successfully!"}, Case{"tickets7", "7 Tickets purchased successfully!"},
        Case{"bundle", "Bundle Package purchased successfully!"}, Case{"adfree", "Remove Ads purchased successfully!"},
        Case{"token", "token purchased successfully!"}}) {
    manager->PurchasePack(id);
    frames.Step();
    EXPECT_EQ(PopUpText(), text) << id;
  }
}

// "Unknown (already processing)" is the trap: it holds "already" and, inside "Unknown", the
// letters "own". A search for those two pieces anywhere would call it owned and grant a product
// nobody paid for.
TEST(IAPManagerReasons, AlreadyOwnedReadsWordsNotLetters) {
  struct Case {
    const char* reason;
    bool owned;
  };
  for (auto [reason, owned] :
       {Case{"AlreadyOwned", true}, Case{"alreadyowned", true}, Case{"DuplicateTransaction", true},
        Case{"Item already owned", true}, Case{"ALREADY_OWN", true}, Case{"Unknown (already processing)", false},
        Case{"unknown", false}, Case{"UserCancelled", false}, Case{"", false}}) {
    EXPECT_EQ(IAPManager::IsAlreadyOwned(reason), owned) << reason;
  }
}

TEST(IAPManagerReasons, EachFailureReasonHasItsText) {
  struct Case {
    const char* reason;
    std::optional<std::string_view> key;
  };
  // Spelling with one or two l's and a detail in brackets must not change the text. AlreadyOwned
  // gets the general failure text, and an empty reason gives no key at all.
  for (auto [reason, key] : {
           Case{"UserCancelled", "Purchase was cancelled."},
           Case{"Canceled by user", "Purchase was cancelled."},
           Case{"PaymentDeclined (card)", "Payment was declined. Please check your payment method."},
           Case{"ProductUnavailable", "This product is currently unavailable. Please try again later."},
           Case{"NetworkError", "Network error. Please check your connection and try again."},
           Case{"DuplicateTransaction", "You already own this item."},
           Case{"ExistingPurchasePending", "A previous purchase is still processing. Please wait a moment."},
           Case{"AlreadyOwned", "Purchased Failed.Please try again"},
           Case{"iap-not-initialized", "Purchased Failed.Please try again"},
           Case{"", std::nullopt},
       }) {
    EXPECT_EQ(IAPManager::FailureMessageKey(reason), key) << reason;
  }
}

}  // namespace
}  // namespace lorimend
