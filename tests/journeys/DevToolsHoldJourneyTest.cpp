#include "devtools/panel/DevToolsPanel.h"
#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "journeys/StoryJourney.h"

namespace lorimend::testing {
namespace {

constexpr std::string_view OPEN_BUTTON = "devToolsButton";

class DevToolsHoldJourneyTest : public StoryJourney {
 protected:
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

TEST_F(DevToolsHoldJourneyTest, AStoreBuildHoldsNoneOfTheDeveloperTools) {
  Launch();
  ReachStoryForDevTools();
  for (const char* name : {"devToolsButton", "perfHud", "devToolsHoldArea", "DevTools"}) {
    EXPECT_EQ(SceneManager::Get().Active()->Root().FindDescendant(name, true), nullptr) << name;
    EXPECT_EQ(SceneManager::Get().Persistent().Root().FindDescendant(name, true), nullptr) << name;
  }
  EXPECT_EQ(DependencyResolver::Resolve<DevToolsPanel>(), nullptr);
}

}  // namespace
}  // namespace lorimend::testing
