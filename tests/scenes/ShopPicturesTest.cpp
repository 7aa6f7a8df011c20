#include "engine/core/DependencyResolver.h"
#include "engine/io/Settings.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/content/Containers.h"
#include "game/panels/UIManager.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/purchase/RewardCatalog.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"
#include "game/store/shop/LimitedTimerDisplayer.h"
#include "game/store/shop/ShopPanel.h"
#include "scenes/Pictures.h"
#include "scenes/ShopTemplates.h"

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

struct Language {
  const char* name;
  LanguageCode code;
};

constexpr Language LANGUAGES[] = {{"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR}};

// The purchase side as the game scene places it, without a store: prices are the catalog's defaults.
UIManager& PlaceShop(Node& canvas) {
  Node& store = canvas.AddChild("store", false);
  auto& containers = store.Add<Containers>();
  services::IapCatalog products;
  EXPECT_TRUE(Settings::Read("iap_catalog", products));
  containers.iapCatalog = std::move(products);
  EXPECT_TRUE(store.Add<RewardCatalog>().LoadShipped());
  store.Add<IAPManager>();
  store.SetActive(true);
  Node& host = canvas.AddChild("panels", false);
  host.Stretch();
  auto& manager = host.Add<UIManager>();
  manager.keepAcrossScenes = false;
  manager.panelTemplates = ShopPanelTemplates();
  host.SetActive(true);
  return manager;
}

void SetBalances(const Node& shop) {
  shop.FindChildPath("header/words/balances/diamondBalance/value")->Get<Label>()->SetText(DIAMONDS);
  shop.FindChildPath("header/words/balances/ticketBalance/value")->Get<Label>()->SetText(TICKETS);
}

// The shop opened and scrolled as a shortcut scrolls it; none stays at the top.
std::function<void(Node&, testing::Pictures&)> ShowShop(std::optional<float> position) {
  return [position](Node& canvas, testing::Pictures& pictures) {
    UIManager& manager = PlaceShop(canvas);
    ShopPanel* shop = manager.ShowPanel<ShopPanel>();
    ASSERT_TRUE(shop);
    SetBalances(shop->GetNode());
    pictures.frames.Step(2);
    if (position) shop->ScrollTo(*position);
  };
}

void ShowOffer(Node& canvas, testing::Pictures&) {
  UIManager& manager = PlaceShop(canvas);
  ASSERT_TRUE(manager.ShowPanel<LimitedTimeOffersPanel>());
}

void ShowBadge(Node& canvas, testing::Pictures&) {
  LimitedTimerDisplayer& badge = BuildLimitedTimerBadge(canvas);
  badge.SlideIn();
  badge.timerText->SetText(BADGE_TIME);
}

struct Picture {
  const char* name;
  std::function<void(Node&, testing::Pictures&)> show;
};

// Textures belong to the renderer that made them, so each aspect draws in a test of its own.
void Draw(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  const std::vector<Picture> shown{{"shop-top", ShowShop(std::nullopt)},
                                   {"shop-diamonds", ShowShop(ShopPanel::DIAMONDS_POSITION)},
                                   {"shop-tickets", ShowShop(ShopPanel::TICKETS_POSITION)},
                                   {"shop-end", ShowShop(1)},
                                   {"limited-offer", ShowOffer},
                                   {"limited-badge", ShowBadge}};
  for (const Picture& picture : shown) {
    for (const Language& language : LANGUAGES) {
      picture.show(pictures.Open(language.code), pictures);
      pictures.Render(std::string(picture.name) + "-" + language.name + "-" + aspect, SETTLE_SECONDS);
      testing::Pictures::Close();
    }
  }
}

TEST(ShopPicturesTest, NineBySixteen) { Draw(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(ShopPicturesTest, NineByTwentyOne) { Draw(testing::PICTURE_HEIGHT_9_21, "9x21"); }

}  // namespace
}  // namespace lorimend
