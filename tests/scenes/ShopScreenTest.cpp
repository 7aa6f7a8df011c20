#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/UIManager.h"
#include "game/store/shop/DiamondPackPanel.h"
#include "game/store/shop/ShopPanel.h"
#include "game/store/shop/StandardPacksPanel.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;

// Taps the middle of the node as a finger would, through the window's coordinates.
void TapOn(const Node& node, testing::Pictures& pictures) {
  const Vec2 centre = node.WorldRect().Center();
  PointerInput::Tap({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
  pictures.frames.Step(2);
}

// The shop in the panel manager's own canvas and the message pop-up in the game screen's, as the two scenes place
// them: the pop-up answers a purchase made in the shop, so it must lie above it, and rest out of the way between.
TEST(ShopScreenTest, ThePopUpLiesAboveTheShopAndTakesNoTouchesWhileClosed) {
  testing::Pictures pictures;
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  GenericPopUp& popUp = BuildGenericPopUp(canvas);
  UIManager& manager = BuildPanelManager(*canvas.Parent());
  ShopPanel* shop = manager.ShowPanel<ShopPanel>();
  ASSERT_TRUE(shop);
  pictures.frames.StepSeconds(SETTLE_SECONDS);
  Button& pack = *shop->GetNode().FindInChildren<StandardPacksPanel>()->starterButton;
  int taps = 0;
  ScopedConnection counting = pack.Clicked.Connect([&taps] { ++taps; });

  TapOn(pack.GetNode(), pictures);
  EXPECT_EQ(taps, 1) << "the closed pop-up lets the tap through";

  popUp.ShowPopUp(PopUpType::Alert, "Purchase failed", "OK");
  pictures.frames.StepSeconds(SETTLE_SECONDS);
  TapOn(pack.GetNode(), pictures);
  EXPECT_EQ(taps, 1) << "the open pop-up covers the shop";
  TapOn(popUp.popup->button->GetNode(), pictures);
  pictures.frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(popUp.IsShowing());

  TapOn(pack.GetNode(), pictures);
  EXPECT_EQ(taps, 2);
  testing::Pictures::Close();
}

// The chapter-end panel's shortcut buttons open the shop scrolled to the packs they name; the list counts 1 at its
// top.
TEST(ShopScreenTest, TheChapterEndShortcutsOpenTheShopAtTheirSection) {
  constexpr float TOLERANCE = 0.01f;
  struct Case {
    const char* button;
    float position;
  };
  for (auto [button, position] : {Case{"shopDiamondsButton", ShopPanel::DIAMONDS_POSITION},
                                  Case{"shopTicketsButton", ShopPanel::TICKETS_POSITION}}) {
    SCOPED_TRACE(button);
    testing::Pictures pictures;
    Node& canvas = pictures.Open(LanguageCode::EN_US);
    UIManager& manager = BuildPanelManager(*canvas.Parent());
    EpisodeEndPanel* end = manager.ShowPanel<EpisodeEndPanel>();
    ASSERT_TRUE(end);
    pictures.frames.StepSeconds(SETTLE_SECONDS);

    Node* shortcut = end->GetNode().FindChildPath(std::string("column/actions/") + button);
    ASSERT_TRUE(shortcut);
    TapOn(*shortcut, pictures);
    pictures.frames.StepSeconds(ShopPanel::SHORTCUT_SCROLL_DELAY + ShopPanel::SCROLL_SECONDS + SETTLE_SECONDS);

    ShopPanel* shop = manager.GetActivePanel<ShopPanel>();
    ASSERT_TRUE(shop);
    EXPECT_NEAR(shop->scrollRect->NormalizedPosition().y, 1 - position, TOLERANCE);
    testing::Pictures::Close();
  }
}

// A grid's lines follow one another top down in every language; a right-to-left one reads each line from the right,
// so the packs keep their English order line by line instead of starting with the last.
TEST(ShopScreenTest, APackGridReadsLineByLineInTheLanguagesDirection) {
  constexpr float SAME_LINE = 1;
  struct Case {
    LanguageCode language;
    // Across a line, the next pack stands to this side: +1 to the right, -1 to the left.
    float next;
  };
  for (auto [language, next] : {Case{LanguageCode::EN_US, 1}, {LanguageCode::AR, -1}}) {
    SCOPED_TRACE(static_cast<int>(language));
    testing::Pictures pictures;
    Node& canvas = pictures.Open(language);
    UIManager& manager = BuildPanelManager(*canvas.Parent());
    ShopPanel* shop = manager.ShowPanel<ShopPanel>();
    ASSERT_TRUE(shop);
    pictures.frames.StepSeconds(SETTLE_SECONDS);
    auto& packs = *shop->GetNode().FindInChildren<DiamondPackPanel>();
    std::vector<Rect> cells;
    for (const Ref<Button>& pack : {packs.diamond1Button, packs.diamond2Button, packs.diamond3Button,
                                    packs.diamond4Button, packs.diamond5Button, packs.removeAdsButton}) {
      cells.push_back(pack->GetNode().WorldRect());
    }
    // Three to a line: the first line holds the first three packs, the second line the rest, in the same order.
    for (size_t line : {0u, 3u}) {
      for (size_t index = line; index + 1 < line + 3; ++index) {
        EXPECT_NEAR(cells[index].y, cells[index + 1].y, SAME_LINE) << index;
        EXPECT_GT(next * (cells[index + 1].Center().x - cells[index].Center().x), 0) << index;
      }
    }
    EXPECT_LT(cells[3].y, cells[0].y);
    EXPECT_NEAR(cells[3].Center().x, cells[0].Center().x, SAME_LINE);
    testing::Pictures::Close();
  }
}

}  // namespace
}  // namespace lorimend
