#include "engine/core/DependencyResolver.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "scenes/Pictures.h"
#include "scenes/StatTemplates.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;
constexpr float TOP_INSET = 4 * Style::GRID;

StoryVariable Stat(std::string id, std::string name, std::string color, float start) {
  StoryVariable variable;
  variable.id = std::move(id);
  variable.name = std::move(name);
  variable.color = std::move(color);
  variable.startVal = start;
  return variable;
}

// The stat row as the top bar shows it, after a chapter with three stats began and one of them fell.
TEST(StatPicturesTest, TheStatRowShowsEachStatsNameAndValueInside) {
  testing::Pictures pictures;
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  Node& root = SceneManager::Get().Active()->Root();
  auto& variables = root.AddChild("Variables").Add<ZB_VariableSystem>();
  ZB_StatHud& hud = BuildStatHud(canvas);
  Node& row = hud.GetNode();
  row.SetAnchors({0.5f, 1}, {0.5f, 1});
  row.SetPivot({0.5f, 1});
  row.SetAnchoredPosition({0, -TOP_INSET});
  pictures.frames.Step();

  StoryCreatorData chapter;
  chapter.chapterId = 1;
  chapter.variables = {Stat("p", "POWER", "#FF6B6B", 12), Stat("h", "HEAT", "#FFB86B", 7),
                       Stat("i", "IMAGE", "#7FD1FF", 30)};
  variables.Initialise(chapter);
  variables.Add("POWER", -3);
  ASSERT_EQ(hud.Spawned().size(), 3u);

  pictures.Render("stat-hud-9x16", SETTLE_SECONDS);
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("power")->valueText->Text(), "9");
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
