/*
 * Checks how the developer tools are reached in a running game: a long hold on the chapter title
 * wakes a button and a performance readout, and the button opens the panel. Tests that want the
 * tools call UseDevTools before Launch, then reach the story before holding. One test leaves that
 * call out and expects no trace of the tools, so the order and presence of these calls decide what
 * each test proves.
 */
#include "devtools/panel/DevToolsPanel.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/store/ads/SideOfferButton.h"
#include "journeys/StoryJourney.h"

#include <vector>

namespace lorimend::testing {
namespace {

constexpr std::string_view OPEN_BUTTON = "devToolsButton";

class DevToolsHoldJourneyTest : public StoryJourney {
 protected:
  // The label must have text as well as the right path, so a readout that is present but still
  // blank does not count.
  bool FindLabel(std::string_view pathSuffix) const {
    for (const auto& item : driver->Screen())
      if (item.path.ends_with(pathSuffix) && !item.text.empty()) return true;
    return false;
  }
};

TEST_F(DevToolsHoldJourneyTest, AFullHoldOnTheChapterTitleWakesTheButtonAndTheReadout) {
  UseDevTools();
  Launch();
  ReachStoryForDevTools();
  // One second short of the 15 named in the log line below, so nothing may wake yet.
  HoldDevToolsArea(14);
  EXPECT_FALSE(Find(OPEN_BUTTON)) << DescribeScreen();
  EXPECT_FALSE(FindLabel("perfHud/fps"));

  HoldDevToolsArea(DEV_TOOLS_HOLD_SECONDS);
  ASSERT_TRUE(Find(OPEN_BUTTON)) << DescribeScreen();
  driver->Step(1);
  EXPECT_TRUE(FindLabel("perfHud/fps")) << DescribeScreen();
  EXPECT_TRUE(log.Contains("[DebugPanelHoldOpener] Activated 'devToolsButton' after 15s hold."));

  ASSERT_TRUE(TapItem(OPEN_BUTTON));
  auto* panel = DependencyResolver::Resolve<DevToolsPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsOpen());
}

TEST_F(DevToolsHoldJourneyTest, TheWokenButtonAndReadoutCoverNoneOfTheGamesOwnButtons) {
  UseDevTools();
  Launch();
  ReachStoryForDevTools();
  HoldDevToolsArea(DEV_TOOLS_HOLD_SECONDS);
  driver->Step(1);
  Node& root = SceneManager::Get().Active()->Root();
  std::vector<const Node*> gameButtons;
  // The side offer tabs slide in only while an offer stands: each is put where it then shows.
  for (SideOfferButton* offer : root.FindAllInChildren<SideOfferButton>(true)) {
    Node& tab = offer->GetNode();
    // Only x changes; the tab keeps its own height on the screen.
    tab.SetAnchoredPosition({offer->visibleX, tab.AnchoredPosition().y});
    gameButtons.push_back(&tab);
  }
  // Pins the number of tabs, so that a lookup finding none cannot let the overlap check pass
  // unnoticed.
  ASSERT_EQ(gameButtons.size(), 2U);
  const Node* voiceOver = root.FindDescendant("voiceOverButton", true);
  ASSERT_TRUE(voiceOver && voiceOver->ActiveInHierarchy());
  gameButtons.push_back(voiceOver);

  for (const char* tool : {"devToolsButton", "perfHud"}) {
    const Node* shown = root.FindDescendant(tool, true);
    ASSERT_TRUE(shown && shown->ActiveInHierarchy()) << tool;
    for (const Node* game : gameButtons) {
      // Rectangles are compared in world space because the nodes have different parents; an empty
      // intersection means no overlap.
      EXPECT_TRUE(shown->WorldRect().Intersect(game->WorldRect()).Empty()) << tool << " covers " << game->Name();
    }
  }
}

TEST_F(DevToolsHoldJourneyTest, AStoreBuildHoldsNoneOfTheDeveloperTools) {
  Launch();
  ReachStoryForDevTools();
  for (const char* name : {"devToolsButton", "perfHud", "devToolsHoldArea", "DevTools"}) {
    // Both the active scene and the persistent one are searched, since the tools could live in
    // either.
    EXPECT_EQ(SceneManager::Get().Active()->Root().FindDescendant(name, true), nullptr) << name;
    EXPECT_EQ(SceneManager::Get().Persistent().Root().FindDescendant(name, true), nullptr) << name;
  }
  EXPECT_EQ(DependencyResolver::Resolve<DevToolsPanel>(), nullptr);
}

}  // namespace
}  // namespace lorimend::testing
