/*
 * Sets up the shop, the limited-time offer and its badge for pictures in English, German and
 * Arabic at two screen heights. Draw passes Pictures::DrawAll a table of named callbacks, and each
 * one fills the canvas it is handed. The shop and offer callbacks go through PlaceShop first,
 * since their panels come from the manager it returns; the badge is built straight on the canvas.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/io/Settings.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/content/Containers.h"
#include "game/panels/PlainPanels.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/RewardCatalog.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"
#include "game/store/shop/LimitedTimerDisplayer.h"
#include "game/store/shop/ShopPanel.h"
#include "scenes/Pictures.h"
#include "scenes/ShopTemplates.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;
constexpr const char* DIAMONDS = "1250";
constexpr const char* TICKETS = "7";
constexpr const char* BADGE_TIME = "2d 23h";
// Under a top bar, as in play.
constexpr float BADGE_TOP = 34 * Style::GRID;

struct Language {
  const char* name;
  LanguageCode code;
};

constexpr Language LANGUAGES[] = {{"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR}};

// The purchase side as the game scene places it, without a store: prices are the catalog's defaults.
UIManager& PlaceShop(Node& canvas) {
  // The node starts inactive and is switched on only once the catalog, the rewards and the
  // purchase manager are all in place, so none of them wakes beside a missing neighbour.
  Node& store = canvas.AddChild("store", false);
  auto& containers = store.Add<Containers>();
  services::IapCatalog products;
  // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void and
  // this one returns a reference.
  EXPECT_TRUE(Settings::Read("iap_catalog", products));
  containers.iapCatalog = std::move(products);
  EXPECT_TRUE(store.Add<RewardCatalog>().LoadShipped());
  store.Add<IAPManager>();
  store.SetActive(true);
  return testing::AddPanelManager(canvas, ShopPanelTemplates());
}

void SetBalances(const Node& shop) {
  // The paths must match the node names in the shop's template, and the panel must already be
  // shown.
  shop.FindChildPath("header/words/balances/diamondBalance/value")->Get<Label>()->SetText(DIAMONDS);
  shop.FindChildPath("header/words/balances/ticketBalance/value")->Get<Label>()->SetText(TICKETS);
}

// The shop opened and scrolled as a shortcut scrolls it; none stays at the top.
std::function<void(Node&, const Language&)> ShowShop(testing::Pictures& pictures, std::optional<float> position) {
  // The position is copied because the callback outlives this call; the pictures are held by
  // reference and must outlive the callback.
  return [&pictures, position](Node& canvas, const Language&) {
    UIManager& manager = PlaceShop(canvas);
    ShopPanel* shop = manager.ShowPanel<ShopPanel>();
    ASSERT_TRUE(shop);
    SetBalances(shop->GetNode());
    pictures.frames.Step(2);
    // Positions count down from the top, while the scroll view counts 1 at its top: position 1
    // gives 1 - 1 = 0, the end of the list.
    if (position) shop->ScrollTo(*position);
  };
}

void ShowOffer(Node& canvas, const Language&) {
  UIManager& manager = PlaceShop(canvas);
  ASSERT_TRUE(manager.ShowPanel<LimitedTimeOffersPanel>());
}

void ShowBadge(Node& canvas, const Language&) {
  LimitedTimerDisplayer& badge = BuildLimitedTimerBadge(canvas, BADGE_TOP);
  badge.SlideIn();
  badge.timerText->SetText(BADGE_TIME);
}

void Draw(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  pictures.DrawAll(aspect, LANGUAGES,
                   {{"shop-top", ShowShop(pictures, std::nullopt)},
                    {"shop-diamonds", ShowShop(pictures, ShopPanel::DIAMONDS_POSITION)},
                    {"shop-tickets", ShowShop(pictures, ShopPanel::TICKETS_POSITION)},
                    {"shop-end", ShowShop(pictures, 1)},
                    {"limited-offer", ShowOffer},
                    {"limited-badge", ShowBadge}},
                   SETTLE_SECONDS);
}

TEST(ShopPicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(ShopPicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21"); }

}  // namespace
}  // namespace lorimend
