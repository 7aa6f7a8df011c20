/*
 * Covers the two offers that open by themselves: the rating prompt after certain chapters and the
 * remove-ads popup after an interstitial. The tests call the static TryShow functions as the game
 * would, let the cascade settle, and then ask the panel manager whether the panel is up. Time
 * limits are tested by moving the UTC clock forward instead of waiting. Purchases are mostly
 * simulated by raising the purchase signal, so just one test needs an IAPManager in the scene.
 */
#include "GateScene.h"

#include "engine/io/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "game/content/Containers.h"
#include "game/store/purchase/IAPManager.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

constexpr double HOUR_SECONDS = 3600;

class OffersTest : public GateScene {
 protected:
  void SetUp() override {
    GateScene::SetUp();
    // The store page is asked for, never opened, in tests.
    UrlOpener::SetProgram("true");
  }
  bool RateUsShowing() const { return manager->IsPanelActive<RateUsPanel>(); }
  void Settle() { frames.StepSeconds(GATE_SETTLE_SECONDS); }
};

TEST_F(OffersTest, TheRatingPromptFollowsTheListedChaptersByTheirWholeNumber) {
  struct Case {
    float chapter;
    bool shown;
  };
  // The configured chapters are 3 and 7. A chapter of 3.5 counts as 3 and is shown, while 2.9
  // counts as 2 and is not, so the fraction is cut off and not rounded.
  for (auto [chapter, shown] : {Case{3, true}, {3.5f, true}, {7, true}, {4, false}, {2.9f, false}}) {
    RateUsPanel::TryShowAtChapterEnd(chapter);
    Settle();
    EXPECT_EQ(RateUsShowing(), shown) << chapter;
    // Hidden through the manager and not with the Later button, which would defer the prompt and
    // spoil the cases that follow.
    manager->HidePanel<RateUsPanel>();
    Settle();
  }
}

TEST_F(OffersTest, LaterDefersThePromptForADay) {
  RateUsPanel::TryShowAtChapterEnd(3);
  Settle();
  auto* panel = manager->GetActivePanel<RateUsPanel>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(GamePause::IsPaused());
  LogCapture log;
  Tap(panel->laterButton.Get());
  Settle();
  EXPECT_FALSE(RateUsShowing());
  EXPECT_FALSE(GamePause::IsPaused());
  EXPECT_TRUE(log.Contains("action=close"));

  // Stops one minute short of the deferral, a margin wider than the few seconds spent settling.
  // The further 60 seconds below then reach the limit.
  frames.Clock().SkipUtc(RateUsPanel::DEFER_HOURS * HOUR_SECONDS - 60);
  // Chapter 7 is a listed chapter too, so nothing but the deferral can hold the prompt back here.
  RateUsPanel::TryShowAtChapterEnd(7);
  Settle();
  EXPECT_FALSE(RateUsShowing());
  frames.Clock().SkipUtc(60);
  RateUsPanel::TryShowAtChapterEnd(7);
  Settle();
  EXPECT_TRUE(RateUsShowing());
}

TEST_F(OffersTest, RatingTakesAStarFirstAndEndsThePromptForGood) {
  RateUsPanel::TryShow();
  Settle();
  auto* panel = manager->GetActivePanel<RateUsPanel>();
  ASSERT_TRUE(panel);
  // With no star chosen, the rate button must leave the prompt open.
  Tap(panel->rateButton.Get());
  EXPECT_TRUE(RateUsShowing());

  // Index 1 is the second star, so the rating is 2 and the fills at 0 and 1 light up.
  Tap(panel->starButtons[1].Get());
  EXPECT_EQ(panel->Rating(), 2);
  for (int index = 0; index < RateUsPanel::STAR_COUNT; ++index) {
    EXPECT_EQ(panel->starFills[index]->Enabled(), index < 2) << index;
  }
  LogCapture log;
  Tap(panel->rateButton.Get());
  Settle();
  EXPECT_FALSE(RateUsShowing());
  EXPECT_TRUE(log.Contains("action=rate"));
  EXPECT_TRUE(Stored().firstTime.rateUsCompleted);

  // Thirty deferral spans go by, so a mere deferral would have run out; what keeps the prompt away
  // is the completed mark in the save.
  frames.Clock().SkipUtc(RateUsPanel::DEFER_HOURS * HOUR_SECONDS * 30);
  RateUsPanel::TryShowAtChapterEnd(3);
  Settle();
  EXPECT_FALSE(RateUsShowing());
}

TEST_F(OffersTest, TheStorePageIsTheSetOneElseTheAppDetailsPage) {
  RateUsPanel::TryShow();
  Settle();
  auto* panel = manager->GetActivePanel<RateUsPanel>();
  ASSERT_TRUE(panel);
  // As shipped, the page is the store's app-details page of the application.
  EXPECT_TRUE(panel->StoreUrl().ends_with("/store/apps/details?id=" + panel->applicationId)) << panel->StoreUrl();
  // With this address empty, StoreUrl joins the details address, "?id=" and the application id.
  // Once it is set, it is returned as it stands and the other two no longer count.
  panel->androidStoreUrl.clear();
  panel->storeAppDetailsUrl = "https://store.example/store/apps/details";
  panel->applicationId = "com.example.tale";
  EXPECT_EQ(panel->StoreUrl(), "https://store.example/store/apps/details?id=com.example.tale");
  panel->androidStoreUrl = "https://store.example/tale";
  EXPECT_EQ(panel->StoreUrl(), "https://store.example/tale");
}

TEST_F(OffersTest, TheRemoveAdsOfferShowsOnceAndClosesWhenTheRemovalIsBought) {
  RemoveAdsPopupPanel::TryShowAfterInterstitial();
  Settle();
  ASSERT_TRUE(manager->IsPanelActive<RemoveAdsPopupPanel>());
  // A second showing of an open panel could pass unnoticed on screen, so the length of the
  // manager's history is compared instead.
  const size_t history = manager->History().size();
  RemoveAdsPopupPanel::TryShowAfterInterstitial();
  EXPECT_EQ(manager->History().size(), history);

  // The signal is static and can be raised without an IAPManager. Another pack's id must leave the
  // offer open.
  IAPManager::OnPackPurchased.Emit("diamond1");
  Settle();
  EXPECT_TRUE(manager->IsPanelActive<RemoveAdsPopupPanel>());
  IAPManager::OnPackPurchased.Emit(std::string(RemoveAdsPopupPanel::ID_REMOVE_ADS));
  Settle();
  EXPECT_FALSE(manager->IsPanelActive<RemoveAdsPopupPanel>());
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(OffersTest, WithoutAStoreTheOfferShowsTheCatalogPriceAndWithoutOneNoPriceLine) {
  auto* holder = DependencyResolver::Resolve<Containers>();
  ASSERT_TRUE(holder);
  // The round without a catalog has to come first, because the catalog stays in the holder once it
  // is put there.
  for (bool catalog : {false, true}) {
    if (catalog) {
      std::string error;
      ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
      services::IapCatalog products;
      ASSERT_TRUE(Settings::Read("iap_catalog", products));
      holder->iapCatalog = std::move(products);
    }
    RemoveAdsPopupPanel::TryShowAfterInterstitial();
    Settle();
    auto* panel = manager->GetActivePanel<RemoveAdsPopupPanel>();
    ASSERT_TRUE(panel);
    // Without a price the whole line is switched off, not left blank.
    EXPECT_EQ(panel->priceText->GetNode().ActiveSelf(), catalog);
    if (catalog) EXPECT_EQ(panel->priceText->Text(), "$3.99");
    manager->HidePanel<RemoveAdsPopupPanel>();
    Settle();
  }
}

TEST_F(OffersTest, NoRemoveAdsOfferOnceAdsAreRemoved) {
  Node& node = SceneManager::Get().Active()->Root().AddChild("purchases", false);
  // Added while its node is inactive and started by the activation below; the two frames stepped
  // later let the removal take effect before the offer is tried.
  node.Add<IAPManager>();
  node.SetActive(true);
  save->SetAdRemoved(true);
  frames.Step(2);
  RemoveAdsPopupPanel::TryShowAfterInterstitial();
  Settle();
  EXPECT_FALSE(manager->IsPanelActive<RemoveAdsPopupPanel>());
}

}  // namespace
}  // namespace lorimend::testing
