/*
 * Plays purchases, earnings and spends against live counters and checks where the icons fly and
 * when the numbers catch up. A test registers with the router what is about to change, then
 * changes the balance; a counter that hears of it is either held by a flight (externally driven)
 * or shows the new balance at once. Pack flights are deferred until a frame passes with no pop-up
 * showing, while earnings and spends take off straight away. The router's records outlive the call
 * that made them, so the order of registering, changing and stepping decides the outcome.
 */
#include "engine/core/Format.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/Popup.h"
#include "game/store/purchase/RewardService.h"
#include "game/store/shop/ShopFixture.h"
#include "game/store/shop/ShopPanel.h"
#include "testing/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using Router = CurrencyPurchaseFxRouter;

// These ids must be known to RewardService, because the tests read the granted amounts from it
// instead of repeating them. An id it does not know registers nothing, which one case of
// ClaimRules relies on.
constexpr std::string_view PACK = "diamondpack1";
constexpr std::string_view OTHER_PACK = "diamondpack2";
constexpr std::string_view TICKET_PACK = "ticketpack1";
constexpr std::string_view MIXED_PACK = "starterpack";

// A new sprite per call, over a tiny texture made without a device. The sprites look alike, so the
// tests tell them apart by address.
std::shared_ptr<Sprite> NewSprite() {
  return Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2));
}

// The comparison is exact on purpose: a counter that has played no feedback still has the scale it
// was given, and the slightest pop counts as movement.
bool AtRest(const Node& node) { return node.Scale().x == 1 && node.Scale().y == 1; }

// Two diamond counters, one on the buy button's canvas and one on a canvas of its own (enabled first, so it hears
// every change first), and a ticket counter beside the button.
class CurrencyPurchaseFxRouterTest : public testing::ShopFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the canvas and the active scene used below come from it.
    ShopFixture::SetUp();
    currency = DependencyResolver::Resolve<CurrencyManager>();
    // Known balances before any counter exists: the 100 is the base of the totals expected later,
    // and the one ticket pays for the ticket spend in ClaimRules.
    currency->SetCurrency(CurrencyType::Diamond, 100);
    currency->SetCurrency(CurrencyType::Ticket, 1);
    Node& elsewhere = SceneManager::Get().Active()->Root().AddChild("elsewhere");
    elsewhere.Stretch();
    elsewhere.Add<Canvas>();
    otherHud = &AddCounter<CurrencyDisplayUI>(elsewhere, CurrencyType::Diamond);
    hud = &AddCounter<CurrencyDisplayUI>(*canvas, CurrencyType::Diamond);
    tickets = &AddCounter<TicketDisplayUI>(*canvas, CurrencyType::Ticket);
    button = &canvas->AddChild("buyButton");
    button->Place({0.5f, 0.5f}, {300, 120}, {0, -400});
  }

  template <typename T>
  T& AddCounter(Node& parent, CurrencyType type) {
    // The node starts inactive so that the counter has its currency, label and icon before it is
    // first enabled.
    Node& node = parent.AddChild("counter", false);
    node.Place({0.5f, 1}, {200, 80}, {0, -60});
    auto& counter = node.Add<T>();
    counter.currencyType = type;
    counter.valueText = &node.AddChild("value").Add<Label>();
    counter.iconImage = &node.AddChild("icon").Add<Image>();
    counter.iconImage->SetSprite(NewSprite());
    node.SetActive(true);
    // One frame for the new counter to settle before the caller adds the next, which keeps the
    // order in which they were enabled.
    frames.Step();
    return counter;
  }

  // The sign picks the operation, and a spend is passed on as a positive amount: -3 becomes
  // SpendCurrency(type, 3). Zero goes through AddCurrency.
  void Add(CurrencyType type, float amount) {
    if (amount < 0) {
      currency->SpendCurrency(type, -amount);
    } else {
      currency->AddCurrency(type, amount);
    }
  }

  // The sprite of the first icon in the air.
  const Sprite* FlyingSprite() const {
    // Searches the whole scene, because the icons may be on either canvas. The result is null when
    // nothing flies and is meant for comparing addresses only.
    const Node* icon = SceneManager::Get().Active()->Root().FindDescendant(Router::FLIGHT_ICON_NAME);
    return icon ? icon->Get<Image>()->GetSprite().get() : nullptr;
  }

  // A message pop-up whose window is on screen.
  Node& ShowPopUpWindow() {
    // The window is returned, not the pop-up's root, because hiding the window is how a test ends
    // the showing before it emits the closed signal.
    Node& root = canvas->AddChild("popUp");
    root.Stretch();
    auto& popUp = root.Add<GenericPopUp>();
    Node& window = root.AddChild("window");
    popUp.popup = &window.Add<Popup>();
    frames.Step();
    EXPECT_TRUE(popUp.IsShowing());
    return window;
  }

  CurrencyManager* currency = nullptr;
  CurrencyDisplayUI* otherHud = nullptr;
  CurrencyDisplayUI* hud = nullptr;
  TicketDisplayUI* tickets = nullptr;
  Node* button = nullptr;
};

// Each case registers, lets time pass, changes balances, and reads where each counter's count went: held by a
// flight (driven) or finished at once, how many pack flights wait for the pop-up, and whether icons are in the air.
TEST_F(CurrencyPurchaseFxRouterTest, ClaimRules) {
  struct Change {
    CurrencyType type;
    float amount;
  };
  struct Case {
    std::string name;
    std::function<void()> arrange;
    std::vector<Change> changes;
    // Both flags, the deferred count and the flying state are read right after the last change,
    // before another frame is stepped.
    bool hudDriven, otherDriven;
    size_t deferred;
    bool flying;
  };
  // The amount matters: a pack's diamonds are recognised by a change of the size the pack grants,
  // so the cases add exactly this.
  const float pack = static_cast<float>(RewardService::Diamonds(PACK));
  const auto registerPack = [this](std::string_view id) {
    // Returns a closure, so that registering happens when the case runs and not while the table is
    // built. The id is a view kept by value, which is fine for the constants and literals passed
    // here.
    return [this, id] { Router::RegisterPendingPack(id, button); };
  };
  const auto registerEarn = [this](int amount) {
    return [this, amount] { Router::RegisterPendingEarnFlight(CurrencyType::Diamond, amount, button); };
  };
  const auto registerSpend = [this] { Router::RegisterPendingSpendFlight(CurrencyType::Diamond, button); };
  constexpr auto D = CurrencyType::Diamond;
  constexpr auto T = CurrencyType::Ticket;

  // The cases run in turn on one fixture and balances carry over between them, so expectations are
  // about who holds the count, never about a fixed total.
  const std::vector<Case> cases{
      {"a pack is held for the counter on the button's canvas", registerPack(PACK), {{D, pack}}, true, false, 1, false},
      {"a pack's currency is claimed once", registerPack(PACK), {{D, pack}, {D, pack}}, false, false, 1, false},
      {"an unknown product registers nothing", registerPack("nosuchpack"), {{D, pack}}, false, false, 0, false},
      {"a pack expires after its timeout",
       [&] {
         // The second pair of parentheses runs the registration now. Stepping just past the
         // timeout then makes the record too old to claim the change that follows.
         registerPack(PACK)();
         frames.StepSeconds(Router::EnsureInstance()->pendingTimeout + 0.1);
       },
       {{D, pack}},
       false,
       false,
       0,
       false},
      {"a pack granting no diamonds leaves diamond changes plain",
       registerPack(TICKET_PACK),
       {{D, 5}},
       false,
       false,
       0,
       false},
      {"a newer pack replaces the older one, whose flush leaves it pending",
       [&] {
         // The first pack is claimed and still waiting when the second is registered. The frame
         // then launches the first flight, which must clear only its own record: the second pack's
         // change is still claimed, giving one deferred flight while icons of the first are in the
         // air.
         registerPack(PACK)();
         Add(D, pack);
         registerPack(OTHER_PACK)();
         frames.Step();
       },
       {{D, static_cast<float>(RewardService::Diamonds(OTHER_PACK))}},
       true,
       false,
       1,
       true},
      {"an earning of the registered amount flies into its counter", registerEarn(20), {{D, 20}}, true, false, 0, true},
      {"an earning of another amount is plain", registerEarn(20), {{D, 40}}, false, false, 0, false},
      {"an earning expires after its timeout",
       [&] {
         registerEarn(20)();
         frames.StepSeconds(Router::EnsureInstance()->pendingTimeout + 0.1);
       },
       {{D, 20}},
       false,
       false,
       0,
       false},
      {"a spend flies from the first counter to hear of it", registerSpend, {{D, -3}}, false, true, 0, true},
      {"a spend of another currency leaves the spend pending", registerSpend, {{T, -1}, {D, -3}}, false, true, 0, true},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The changes follow each other without a frame between them. That is why the second of two
    // equal pack grants finds the flight still deferred, yet is itself plain and ends the
    // counter's hold.
    for (const Change& change : c.changes) Add(change.type, change.amount);
    EXPECT_EQ(hud->IsExternallyDriven(), c.hudDriven);
    EXPECT_EQ(otherHud->IsExternallyDriven(), c.otherDriven);
    EXPECT_EQ(Router::DeferredCount(), c.deferred);
    EXPECT_EQ(Router::FlyingIconCount() > 0, c.flying);
    // Every count ends on the balance, and nothing is left in the air or pending.
    frames.Step();
    // Releases flights that wait for a pop-up; the step before it has already given the others
    // their frame.
    GenericPopUp::PopUpClosed().Emit();
    // Waiting longer than the counters' own safety time means that a count whose flight never
    // lands has also caught up.
    frames.StepSeconds(CurrencyDisplayUI::EXTERNAL_SAFETY_SECONDS + 0.5);
    for (CurrencyDisplayUI* counter : {hud, otherHud}) {
      EXPECT_EQ(counter->DisplayedValue(), RoundToInt(currency->Diamond()));
      EXPECT_FALSE(counter->IsExternallyDriven());
    }
    EXPECT_EQ(Router::DeferredCount(), 0u);
    EXPECT_EQ(Router::FlyingIconCount(), 0);
    // Some cases leave a record nobody claimed, such as 20 registered and 40 earned. Letting it
    // expire keeps it from claiming a change in the next case.
    frames.StepSeconds(Router::EnsureInstance()->pendingTimeout + 0.1);
    EXPECT_FALSE(Router::Pending().IsPresent());
    EXPECT_FALSE(Router::PendingEarn().IsPresent());
  }
}

// A ticket spend is registered too, though no ticket is ever spent, to show that the pack's flight
// clears that record along with its own.
TEST_F(CurrencyPurchaseFxRouterTest, APackWaitsOneFrameThenFliesAndClearsItsRecords) {
  Router::RegisterPendingPack(PACK, button);
  Router::RegisterPendingSpendFlight(CurrencyType::Ticket, button);
  ASSERT_TRUE(Router::Pending().IsPresent());
  // The targets are found at registration, before any balance changes, from the counters that
  // share the button's canvas.
  EXPECT_EQ(Router::Pending().diamondTarget.Get(), &hud->PurchaseFxTarget());
  EXPECT_EQ(Router::Pending().ticketTarget.Get(), &tickets->PurchaseFxTarget());

  currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(RewardService::Diamonds(PACK)));
  // The change alone launches nothing; the frame after it does, since no pop-up is there to wait
  // for.
  EXPECT_EQ(Router::FlyingIconCount(), 0);
  frames.Step();
  EXPECT_GT(Router::FlyingIconCount(), 0);
  EXPECT_FALSE(Router::Pending().IsPresent());
  EXPECT_FALSE(Router::PendingSpend().IsPresent());
  EXPECT_TRUE(hud->IsExternallyDriven());
  frames.StepSeconds(2);
  EXPECT_FALSE(hud->IsExternallyDriven());
  EXPECT_EQ(hud->DisplayedValue(), RoundToInt(currency->Diamond()));
}

TEST_F(CurrencyPurchaseFxRouterTest, OverlappingPackFlightsEndTheCounterOnTheBalanceNotOnTheirOwnChange) {
  // Two packs claimed by the one counter before either flies: whichever lands last, the number ends on the balance.
  const int first = RewardService::Diamonds(PACK);
  const int second = RewardService::Diamonds(OTHER_PACK);
  Router::RegisterPendingPack(PACK, button);
  currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(first));
  Router::RegisterPendingPack(OTHER_PACK, button);
  // No frame has passed since the first grant, so both flights are deferred together and both hold
  // the same counter.
  currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(second));
  ASSERT_EQ(Router::DeferredCount(), 2u);
  frames.Step();
  EXPECT_GT(Router::FlyingIconCount(), 0);
  // Stops as soon as the counter is released and gives up after 180 frames, so a hold that never
  // ends cannot hang the test.
  for (int frame = 0; frame < 3 * 60 && hud->IsExternallyDriven(); ++frame) frames.Step();
  EXPECT_EQ(hud->DisplayedValue(), 100 + first + second);
  // Time for the slower flight to land after the counter was released.
  frames.StepSeconds(1);
  EXPECT_EQ(hud->DisplayedValue(), 100 + first + second) << "a late landing must not pull the number back";
}

TEST_F(CurrencyPurchaseFxRouterTest, APurchaseErrorDropsWaitingFlightsAndTheSafetyCatchesUp) {
  Router::RegisterPendingPack(PACK, button);
  currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(RewardService::Diamonds(PACK)));
  ASSERT_EQ(Router::DeferredCount(), 1u);
  // The grant has already been claimed here, so the error must drop the deferred flight as well as
  // the pending record.
  IAPManager::OnPurchaseError.Emit("declined");
  EXPECT_EQ(Router::DeferredCount(), 0u);
  EXPECT_FALSE(Router::Pending().IsPresent());
  frames.Step();
  EXPECT_EQ(Router::FlyingIconCount(), 0);
  // With its flight gone nothing will land for this counter, so the number is right only once the
  // safety time has run out.
  frames.StepSeconds(CurrencyDisplayUI::EXTERNAL_SAFETY_SECONDS + 0.1);
  EXPECT_EQ(hud->DisplayedValue(), RoundToInt(currency->Diamond()));
}

TEST_F(CurrencyPurchaseFxRouterTest, IconFlightsNeedBothEndsAndASpriteAndCountWithinTheRange) {
  auto sprite = NewSprite();
  Node& target = hud->PurchaseFxTarget();
  int arrived = 0;
  // A refused flight reports false and does not call back, so a caller has to finish the count
  // itself.
  EXPECT_FALSE(Router::TryPlayIconFlightOnly(nullptr, &target, sprite, [&] { ++arrived; }));
  EXPECT_FALSE(Router::TryPlayIconFlightOnly(button, nullptr, sprite, [&] { ++arrived; }));
  EXPECT_FALSE(Router::TryPlayIconFlightOnly(button, &target, nullptr, [&] { ++arrived; }));
  EXPECT_EQ(arrived, 0);

  Router& router = *Router::EnsureInstance();
  struct Case {
    int min, max, least, most;
  };
  // An ordinary range is kept; a maximum below the minimum yields the minimum, so 7..3 gives 7
  // icons; 0..0 still gives one, because without an icon nothing could arrive.
  for (auto [min, max, least, most] : {Case{5, 9, 5, 9}, {7, 3, 7, 7}, {0, 0, 1, 1}}) {
    router.minFlightIcons = min;
    router.maxFlightIcons = max;
    ASSERT_TRUE(Router::TryPlayIconFlightOnly(button, &target, sprite, [&] { ++arrived; }));
    EXPECT_GE(Router::FlyingIconCount(), least) << min << ".." << max;
    EXPECT_LE(Router::FlyingIconCount(), most) << min << ".." << max;
    // The icons must be gone before the next round, or they would be counted in its range.
    frames.StepSeconds(2);
    EXPECT_EQ(Router::FlyingIconCount(), 0);
  }
  // One call per flight and not per icon: the three rounds send at least 5 + 7 + 1 = 13 icons.
  EXPECT_EQ(arrived, 3);
}

TEST_F(CurrencyPurchaseFxRouterTest, IconsFlyOnTheCanvasDrawnOverTheOther) {
  auto sprite = NewSprite();
  Node& panel = SceneManager::Get().Active()->Root().AddChild("panel");
  panel.Stretch();
  // The higher sort order draws this canvas over the one holding the counter.
  panel.Add<Canvas>().SetSortOrder(10);
  Node& offer = panel.AddChild("offerButton");
  offer.Place({0.5f, 0.5f}, {300, 120});
  frames.Step();
  Node& counter = hud->PurchaseFxTarget();
  // Both directions are tried, so that the choice cannot simply follow the source or the target.
  for (auto [from, to] : {std::pair{&offer, &counter}, {&counter, &offer}}) {
    ASSERT_TRUE(Router::TryPlayIconFlightOnly(from, to, sprite));
    EXPECT_NE(panel.FindDescendant(Router::FLIGHT_ICON_NAME), nullptr) << from->Name() << " to " << to->Name();
    EXPECT_EQ(canvas->FindDescendant(Router::FLIGHT_ICON_NAME), nullptr) << from->Name() << " to " << to->Name();
    frames.StepSeconds(2);
  }
}

TEST_F(CurrencyPurchaseFxRouterTest, OnlyAnExactlyZeroChangeSkipsTheRecords) {
  // Far below a whole diamond, yet a change: the counters count it as none, a direct caller does not.
  for (auto [delta, flies] : {std::pair{-5e-5f, true}, {0.f, false}}) {
    SCOPED_TRACE(delta);
    Router::RegisterPendingSpendFlight(CurrencyType::Diamond, button);
    int arrived = 0;
    Router::TryPlayCurrencyChange(CurrencyType::Diamond, delta, &hud->PurchaseFxTarget(), hud->GetPurchaseFxIcon(),
                                  nullptr, [&] { ++arrived; });
    EXPECT_EQ(Router::FlyingIconCount() > 0, flies);
    EXPECT_EQ(Router::PendingSpend().IsPresent(), !flies);
    // Either way the callback runs exactly once: at once for zero, on landing for the other.
    EXPECT_EQ(arrived, flies ? 0 : 1);
    frames.StepSeconds(2);
    EXPECT_EQ(arrived, 1);
  }
}

TEST_F(CurrencyPurchaseFxRouterTest, ACurrencyFlightTakesTheTargetsIconThenTheSourcesThenTheGeneratedOne) {
  // The generated icons are painted and sent to a device.
  testing::OffscreenRenderer device{64, 64};
  ASSERT_NE(Router::FallbackSprite(CurrencyType::Diamond), nullptr);
  ASSERT_NE(Router::FallbackSprite(CurrencyType::Ticket), nullptr);
  const auto gem = NewSprite();
  const auto diamond = NewSprite();
  struct Case {
    std::string name;
    CurrencyType type;
    std::shared_ptr<Sprite> onTarget, onSource, flies;
  };
  // The sprites differ only by address, so the names of the badge nodes are what ties an image to
  // a currency. In the ticket case neither badge fits and the generated icon is used.
  const std::vector<Case> cases{
      {"the target's currency image", CurrencyType::Diamond, gem, diamond, gem},
      {"the source's currency image", CurrencyType::Diamond, nullptr, diamond, diamond},
      {"an image of the other currency is no match", CurrencyType::Ticket, gem, diamond,
       Router::FallbackSprite(CurrencyType::Ticket)},
      {"no image anywhere", CurrencyType::Diamond, nullptr, nullptr, Router::FallbackSprite(CurrencyType::Diamond)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& source = canvas->AddChild("spentFrom");
    source.Place({0.5f, 0.5f}, {100, 100}, {-200, 0});
    Node& target = canvas->AddChild("spentOn");
    target.Place({0.5f, 0.5f}, {100, 100}, {200, 0});
    if (c.onTarget) target.AddChild("gemBadge").Add<Image>().SetSprite(c.onTarget);
    if (c.onSource) source.AddChild("diamondBadge").Add<Image>().SetSprite(c.onSource);
    // The registered node is where a spend flies to; the node passed with the change below is
    // where it starts. No icon is passed, which leaves the router to look for one.
    Router::RegisterPendingSpendFlight(c.type, &target);
    Router::TryPlayCurrencyChange(c.type, -1, &source, nullptr, nullptr);
    EXPECT_EQ(FlyingSprite(), c.flies.get());
    frames.StepSeconds(2);
    // Both ends are removed so that the next case starts without this one's badges.
    source.Destroy();
    target.Destroy();
    frames.Step();
  }
  EXPECT_EQ(Router::FallbackSprite(CurrencyType::Diamond)->Name(), Router::DIAMOND_ICON_NAME);
  EXPECT_EQ(Router::FallbackSprite(CurrencyType::Ticket)->Name(), Router::TICKET_ICON_NAME);
}

TEST_F(CurrencyPurchaseFxRouterTest, InTheShopOnlyTheShopsCounterFliesWhileTheHudCounterJumpsWithoutFeedback) {
  Node& shopNode = canvas->AddChild("shop", false);
  shopNode.Stretch();
  shopNode.Add<ShopPanel>();
  auto& shopCounter = AddCounter<CurrencyDisplayUI>(shopNode, CurrencyType::Diamond);
  Node& shopButton = shopNode.AddChild("packButton");
  shopButton.Place({0.5f, 0.5f}, {300, 120}, {0, -300});
  shopNode.SetActive(true);
  frames.Step();

  Router::RegisterPendingPack(PACK, &shopButton);
  // The button lies inside the shop, so the shop's counter is chosen although a HUD counter is on
  // the same canvas.
  EXPECT_EQ(Router::Pending().diamondTarget.Get(), &shopCounter.PurchaseFxTarget());
  Add(CurrencyType::Diamond, static_cast<float>(RewardService::Diamonds(PACK)));
  const int balance = RoundToInt(currency->Diamond());
  EXPECT_TRUE(shopCounter.IsExternallyDriven());
  // The HUD counters are not held: they show the full balance before the first icon has even taken
  // off.
  for (CurrencyDisplayUI* counter : {hud, otherHud}) {
    EXPECT_FALSE(counter->IsExternallyDriven());
    EXPECT_EQ(counter->DisplayedValue(), balance);
  }
  frames.Step();
  ASSERT_GT(Router::FlyingIconCount(), 0);
  for (int frame = 0; frame < 3 * 60 && shopCounter.IsExternallyDriven(); ++frame) {
    frames.Step();
    // Checked on each frame of the flight, because a pop could start and finish between two later
    // looks.
    EXPECT_TRUE(AtRest(hud->GetNode()) && AtRest(otherHud->GetNode())) << "a HUD counter played feedback";
  }
  EXPECT_FALSE(shopCounter.IsExternallyDriven());
  EXPECT_EQ(shopCounter.DisplayedValue(), balance);
  frames.Step();
  EXPECT_FALSE(AtRest(shopCounter.GetNode())) << "the shop's counter pops as its icons land";
}

TEST_F(CurrencyPurchaseFxRouterTest, AnEarnedCounterPopsAndCountsOnlyAfterTheArrivalDelay) {
  Router::RegisterPendingEarnFlight(CurrencyType::Diamond, 20, button);
  Add(CurrencyType::Diamond, 20);
  ASSERT_GT(Router::FlyingIconCount(), 0);
  // Icons are added to the layer in flight order; the last one carries the arrival.
  Node& layer = *canvas;
  // A Ref turns false once its node is gone, so the loop below can watch the icon up to and past
  // its destruction.
  Ref<Node> last;
  for (size_t index = 0; index < layer.ChildCount(); ++index) {
    // Overwritten at each match, which leaves the last icon in child order.
    if (layer.Child(index).Name() == Router::FLIGHT_ICON_NAME) last = layer.Child(index);
  }
  ASSERT_TRUE(last);
  for (int frame = 0; frame < 3 * 60 && last && !last->IsDestroying(); ++frame) frames.Step();
  ASSERT_TRUE(!last || last->IsDestroying());

  const float delay = Router::EnsureInstance()->arrivalImpactDelay;
  // Two steps of 0.6 of the delay bracket its end: after the first, 0.6 has passed and the number
  // is still 100; after the second, 1.2 has passed and it is 100 + 20 = 120.
  frames.StepSeconds(delay * 0.6);
  EXPECT_TRUE(hud->IsExternallyDriven());
  EXPECT_EQ(hud->DisplayedValue(), 100);
  EXPECT_TRUE(AtRest(hud->GetNode()));
  frames.StepSeconds(delay * 0.6);
  EXPECT_FALSE(hud->IsExternallyDriven());
  EXPECT_EQ(hud->DisplayedValue(), 120);
  frames.Step();
  EXPECT_FALSE(AtRest(hud->GetNode())) << "the counter pops on arrival";
}

TEST_F(CurrencyPurchaseFxRouterTest, APackOfDiamondsAndTicketsWaitsForThePopUpThenBothFly) {
  Node& window = ShowPopUpWindow();
  Router::RegisterPendingPack(MIXED_PACK, button);
  // One registration covers both currencies, and each grant is claimed by the counter of its own
  // currency.
  Add(CurrencyType::Diamond, static_cast<float>(RewardService::Diamonds(MIXED_PACK)));
  Add(CurrencyType::Ticket, static_cast<float>(RewardService::Tickets(MIXED_PACK)));
  // Far more than the one frame a pack needs otherwise, so it is the pop-up that holds the flights
  // back.
  frames.StepSeconds(1);
  EXPECT_EQ(Router::FlyingIconCount(), 0);
  EXPECT_EQ(Router::DeferredCount(), 2u);
  EXPECT_TRUE(hud->IsExternallyDriven());
  EXPECT_TRUE(tickets->IsExternallyDriven());

  // The window is hidden before the signal, so the pop-up no longer counts as showing when the
  // router reacts. No frame is stepped afterwards: the flights start inside the emit.
  window.SetActive(false);
  GenericPopUp::PopUpClosed().Emit();
  EXPECT_EQ(Router::DeferredCount(), 0u);
  const Node* toDiamonds = nullptr;
  const Node* toTickets = nullptr;
  for (size_t index = 0; index < canvas->ChildCount(); ++index) {
    const Node& icon = canvas->Child(index);
    if (icon.Name() != Router::FLIGHT_ICON_NAME) continue;
    const Sprite* sprite = icon.Get<Image>()->GetSprite().get();
    // The counters were given different sprites, so an icon's sprite tells which counter it is
    // bound for.
    if (sprite == hud->GetPurchaseFxIcon()->GetSprite().get()) toDiamonds = &icon;
    if (sprite == tickets->GetPurchaseFxIcon()->GetSprite().get()) toTickets = &icon;
  }
  EXPECT_NE(toDiamonds, nullptr);
  EXPECT_NE(toTickets, nullptr);
  frames.StepSeconds(2);
  EXPECT_FALSE(hud->IsExternallyDriven());
  EXPECT_FALSE(tickets->IsExternallyDriven());
  EXPECT_EQ(hud->DisplayedValue(), RoundToInt(currency->Diamond()));
  EXPECT_EQ(tickets->DisplayedValue(), RoundToInt(currency->Ticket()));
}

}  // namespace
}  // namespace lorimend
