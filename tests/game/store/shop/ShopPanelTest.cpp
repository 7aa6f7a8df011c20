/*
 * Runs the shop panel and its pack and subscription sections inside a small hand-built shop, with
 * no store behind the purchases. The tests open the shop through the panel manager, change the
 * save, the clock or the language, and read the result off the sections' nodes and labels. Changes
 * to purchases reach the sections as events from the purchase manager, so a test first alters the
 * saved state and then raises or provokes the event.
 */
#include "engine/ui/widgets/ScrollView.h"
#include "game/locale/LocalizationManager.h"
#include "game/state/GamePause.h"
#include "game/store/purchase/IapProducts.h"
#include "game/store/shop/DiamondPackPanel.h"
#include "game/store/shop/ShopFixture.h"
#include "game/store/shop/ShopPanel.h"
#include "game/store/shop/StandardPacksPanel.h"
#include "game/store/shop/SubscriptionPanel.h"
#include "game/store/shop/TicketPackPanel.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace lorimend {
namespace {

using testing::AddLabel;
using testing::AddPriceButton;
using testing::FirstLabelText;

constexpr float VIEW_HEIGHT = 1000;
// Four times the view's height, so the list has 3000 units to travel and a normalized position has
// a real distance to cover.
constexpr float CONTENT_HEIGHT = 4000;
// A tween ends on the frame after its time is up.
constexpr double ONE_FRAME = 1.0 / 60;

// A shop with a scrolling list and the three pack sections and the subscriptions, as small as the sections need.
Node& BuildTestShop(Node& container) {
  // Kept inactive while it is built, so the shop and its sections have their buttons and labels by
  // the time the manager shows it.
  Node& root = container.AddChild("ShopPanel", false);
  root.Stretch();
  root.Add<ShopPanel>();
  Node& view = root.AddChild("list");
  view.Place({0.5f, 0.5f}, {1000, VIEW_HEIGHT});
  auto& scroll = view.Add<ScrollView>();
  Node& content = view.AddChild("content");
  // Anchored and pivoted at the view's top edge. The zero width in the size delta means the
  // content is as wide as the view.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, CONTENT_HEIGHT});
  scroll.SetContent(content);

  Node& diamondNode = content.AddChild("diamonds");
  auto& diamonds = diamondNode.Add<DiamondPackPanel>();
  diamonds.diamond1Button = &AddPriceButton(diamondNode, "diamond1Button");
  diamonds.diamond5Button = &AddPriceButton(diamondNode, "diamond5Button");
  Button& removeAds = AddPriceButton(diamondNode, "removeAdsButton");
  diamonds.removeAdsButton = &removeAds;
  // The button's own node serves as the row, so hiding the row hides the button.
  diamonds.removeAdsRow = &removeAds.GetNode();
  Node& ticketNode = content.AddChild("tickets");
  ticketNode.Add<TicketPackPanel>().ticket6Button = &AddPriceButton(ticketNode, "ticket6Button");
  Node& bundleNode = content.AddChild("bundles");
  bundleNode.Add<StandardPacksPanel>().premiumButton = &AddPriceButton(bundleNode, "premiumButton");

  Node& subscriptionNode = content.AddChild("subscriptions");
  auto& subscriptions = subscriptionNode.Add<SubscriptionPanel>();
  subscriptions.weeklyButton = &AddPriceButton(subscriptionNode, "weeklyButton");
  subscriptions.weeklyPriceLabel = &AddLabel(subscriptionNode, "weeklyPrice");
  // Starts hidden, and the section has to switch it on. The label's name matters, as the tests
  // look it up by the path \"text\".
  Node& weeklyMark = subscriptionNode.AddChild("weeklyMark", false);
  AddLabel(weeklyMark, "text");
  subscriptions.weeklySubscribedIndicator = &weeklyMark;
  subscriptions.weeklyProButton = &AddPriceButton(subscriptionNode, "weeklyProButton");
  subscriptions.weeklyProPriceLabel = &AddLabel(subscriptionNode, "weeklyProPrice");
  Node& proMark = subscriptionNode.AddChild("proMark", false);
  AddLabel(proMark, "text");
  subscriptions.weeklyProSubscribedIndicator = &proMark;
  return root;
}

class ShopPanelTest : public testing::ShopFixture {
 protected:
  // Can be called again while the shop is open, which shows the same panel a second time. The
  // manager is made on the first call only.
  ShopPanel& Open() {
    if (!manager) AddManager({PanelTemplate::Of<ShopPanel>(BuildTestShop)});
    auto* shop = manager->ShowPanel<ShopPanel>();
    frames.Step(2);
    return *shop;
  }
  // Finds a section by its type below the shop's node. It dereferences the manager, the panel and
  // the section unchecked, so Open must come first.
  template <typename T>
  T& Section() {
    return *manager->GetPanel<ShopPanel>()->GetNode().FindInChildren<T>(true);
  }
  bool RemoveAdsShown() { return Section<DiamondPackPanel>().removeAdsRow->ActiveSelf(); }
};

// Closes the shop once through the panel itself and once through the manager. Either way the pause
// must be given back, or the game would stay paused behind a closed shop.
TEST_F(ShopPanelTest, TheShopHoldsOnePauseWhileOpenHoweverItCloses) {
  ShopPanel& shop = Open();
  EXPECT_EQ(GamePause::Requests(), 1);
  shop.CloseUIPanel();
  frames.Step();
  EXPECT_EQ(GamePause::Requests(), 0);

  Open();
  Open();
  EXPECT_EQ(GamePause::Requests(), 1) << "a second show of the open shop takes no second request";
  manager->HidePanel<ShopPanel>();
  frames.Step();
  EXPECT_EQ(GamePause::Requests(), 0);
}

TEST_F(ShopPanelTest, ScrollingEndsOnTheMirroredClampedPosition) {
  struct Case {
    float position, expected;
  };
  ShopPanel& shop = Open();
  // The expected value is 1 minus the position held to 0..1: 0.75 gives 0.25, -2 is held to 0 and
  // gives 1, and 3 is held to 1 and gives 0. Each scroll starts where the previous case ended, so
  // the second runs from 0.52.
  for (auto [position, expected] : {Case{0.48f, 0.52f}, {0.75f, 0.25f}, {0, 1}, {1, 0}, {-2, 1}, {3, 0}}) {
    shop.ScrollTo(position);
    frames.StepSeconds(ShopPanel::SCROLL_SECONDS + ONE_FRAME);
    EXPECT_NEAR(shop.scrollRect->NormalizedPosition().y, expected, 1e-3) << position;
  }
}

TEST_F(ShopPanelTest, ClosingMidScrollStopsTheList) {
  ShopPanel& shop = Open();
  shop.ScrollTo(1);
  // A quarter of the way through a scroll that would end at 0.
  frames.StepSeconds(ShopPanel::SCROLL_SECONDS / 4);
  manager->HidePanel<ShopPanel>();
  frames.Step();
  float stopped = shop.scrollRect->NormalizedPosition().y;
  frames.StepSeconds(ShopPanel::SCROLL_SECONDS);
  EXPECT_FLOAT_EQ(shop.scrollRect->NormalizedPosition().y, stopped);
  // Had the scroll already reached its end, the comparison above would hold without anything being
  // stopped.
  EXPECT_GT(stopped, 0.f);
}

TEST_F(ShopPanelTest, EveryPackButtonShowsItsDefaultPriceWithoutAStore) {
  Open();
  auto& diamonds = Section<DiamondPackPanel>();
  struct Case {
    const Button* button;
    std::string_view localId;
  };
  for (auto [button, localId] : {Case{diamonds.diamond1Button.Get(), DiamondPackPanel::ID_DIAMOND1},
                                 {diamonds.diamond5Button.Get(), DiamondPackPanel::ID_DIAMOND5},
                                 {diamonds.removeAdsButton.Get(), DiamondPackPanel::ID_REMOVE_ADS},
                                 {Section<TicketPackPanel>().ticket6Button.Get(), TicketPackPanel::ID_TICKET6},
                                 {Section<StandardPacksPanel>().premiumButton.Get(), StandardPacksPanel::ID_PREMIUM}}) {
    // The price is the first label under the button. The caption after it was set to the node's
    // name by AddPriceButton, so it must still read that.
    EXPECT_EQ(FirstLabelText(*button), fmt::format("${:.2f}", IapProducts::DefaultPriceUsd(localId))) << localId;
    EXPECT_EQ(button->GetNode().FindChildPath("caption")->Get<Label>()->Text(), button->GetNode().Name())
        << "the price lands in one label";
  }
}

TEST_F(ShopPanelTest, TheRemoveAdsRowShowsOnlyWhileAdsStillPlay) {
  Open();
  EXPECT_TRUE(RemoveAdsShown());

  // Writes the subscription to the save only. The benefits are then refreshed and the event
  // raised, and the row must be gone at once, with no frame in between.
  Subscribe(SubscriptionPanel::WEEKLY_PRO);
  iap->RefreshSubscriptionBenefits();
  IAPManager::OnSubscriptionPurchased.Emit(std::string(SubscriptionPanel::WEEKLY_PRO));
  EXPECT_FALSE(RemoveAdsShown()) << "a weekly subscription covers the ads";

  // The period runs out: the subscription's news brings the offer back.
  frames.Clock().SkipUtc(IapProducts::SUBSCRIPTION_DAYS * 86'400.0 + 1);
  // No event is raised by hand here: one second after the period's end, the refresh itself has to
  // lead to the row's return.
  iap->RefreshSubscriptionBenefits();
  frames.Step();
  EXPECT_TRUE(RemoveAdsShown());

  // The permanent flag hides the row without any subscription, since the one above has run out.
  save->SetAdRemoved(true);
  IAPManager::OnPackPurchased.Emit(std::string(DiamondPackPanel::ID_REMOVE_ADS));
  EXPECT_FALSE(RemoveAdsShown()) << "bought for good";
}

TEST_F(ShopPanelTest, AnActiveSubscriptionIsMarkedAndCannotBeBoughtAgain) {
  // Subscribed before the shop opens, so the section must read the state when it is shown. Only
  // the weekly plan is covered: the other keeps its button usable and its mark hidden.
  Subscribe(SubscriptionPanel::WEEKLY);
  Open();
  auto& subscriptions = Section<SubscriptionPanel>();
  EXPECT_TRUE(subscriptions.weeklySubscribedIndicator->ActiveSelf());
  EXPECT_EQ(subscriptions.weeklySubscribedIndicator->FindChildPath("text")->Get<Label>()->Text(), "SUBSCRIBED");
  EXPECT_FALSE(subscriptions.weeklyButton->Interactable());
  EXPECT_FALSE(subscriptions.weeklyProSubscribedIndicator->ActiveSelf());
  EXPECT_TRUE(subscriptions.weeklyProButton->Interactable());
  // The price stays on its label even though the plan can't be bought again.
  EXPECT_EQ(subscriptions.weeklyPriceLabel->Text(),
            fmt::format("${:.2f}", IapProducts::DefaultPriceUsd(SubscriptionPanel::WEEKLY)));
  EXPECT_FALSE(subscriptions.weeklyProPriceLabel->Text().empty());
}

// The marks and prices are written by the panel itself, so they must follow a change of language made with the shop
// open (from its settings button) at once, not at the next opening.
TEST_F(ShopPanelTest, ALanguageChangeWithTheShopOpenRewritesTheSubscribedMark) {
  // Inactive until its languages and texts are filled in, so the manager has them when it starts.
  Node& node = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
  auto& loc = node.Add<LocalizationManager>();
  loc.languageDefinitions = LanguageDefinitions{};
  loc.languageDefinitions->languages = {{LanguageCode::FR, "Français", false, std::nullopt}};
  loc.commonLocalization = CommonLocalizationSO{};
  loc.commonLocalization->entries = {{std::string(SubscriptionPanel::SUBSCRIBED_KEY), {{LanguageCode::FR, "ABONNÉ"}}}};
  node.SetActive(true);
  Subscribe(SubscriptionPanel::WEEKLY);
  Open();
  // The same label is held across both language changes, so the new text must be written in place,
  // without reopening the shop.
  const Label& mark = *Section<SubscriptionPanel>().weeklySubscribedIndicator->FindChildPath("text")->Get<Label>();
  ASSERT_EQ(mark.Text(), "SUBSCRIBED");

  loc.SetLanguage(LanguageCode::FR);
  EXPECT_EQ(mark.Text(), "ABONNÉ");
  // The entry holds French text alone, so the English wording has to return without one of its own
  // in this table.
  loc.SetLanguage(LanguageCode::EN_US);
  EXPECT_EQ(mark.Text(), "SUBSCRIBED");
}

}  // namespace
}  // namespace lorimend
