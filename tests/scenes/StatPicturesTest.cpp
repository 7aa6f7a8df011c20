#include "engine/core/DependencyResolver.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "scenes/StatTemplates.h"
#include "scenes/Style.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lorimend {
namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr float SETTLE_SECONDS = 2;
constexpr float FIT_SLACK = 1;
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
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  testing::OffscreenRenderer renderer(WIDTH, HEIGHT);
  testing::SteppedFrames frames;
  SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
  SceneManager::Get().Register("stats", [](Scene&) {});
  SceneManager::Get().LoadNow("stats");
  Node& root = SceneManager::Get().Active()->Root();
  Node& holder = root.AddChild("LocalizationManager", false);
  holder.Add<LocalizationManager>().UseShippedTables();
  holder.SetActive(true);
  auto& variables = root.AddChild("Variables").Add<ZB_VariableSystem>();
  Node& canvas = root.AddChild("canvas");
  canvas.Stretch();
  canvas.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  ZB_StatHud& hud = BuildStatHud(canvas);
  Node& row = hud.GetNode();
  row.SetAnchors({0.5f, 1}, {0.5f, 1});
  row.SetPivot({0.5f, 1});
  row.SetAnchoredPosition({0, -TOP_INSET});
  frames.Step();

  StoryCreatorData chapter;
  chapter.chapterId = 1;
  chapter.variables = {Stat("p", "POWER", "#FF6B6B", 12), Stat("h", "HEAT", "#FFB86B", 7),
                       Stat("i", "IMAGE", "#7FD1FF", 30)};
  variables.Initialise(chapter);
  variables.Add("POWER", -3);
  ASSERT_EQ(hud.Spawned().size(), 3u);

  Canvas::FitAll();
  frames.StepSeconds(SETTLE_SECONDS);
  Canvas::FitAll();
  frames.Step();
  DrawList list;
  SceneDrawer::DrawAll(list);
  renderer.Clear(Style::INK);
  renderer.Draw(list);
  std::filesystem::create_directories(LORIMEND_SHOT_DIR);
  EXPECT_TRUE(renderer.SavePng(std::string(LORIMEND_SHOT_DIR) + "/stat-hud-9x16.png"));

  EXPECT_EQ(ZB_VariableDisplay::FindByStat("power")->valueText->Text(), "9");
  for (Label* label : SceneManager::Get().FindAll<Label>()) {
    const Node& node = label->GetNode();
    EXPECT_LE(label->PreferredHeight(node.Size().x), node.Size().y + FIT_SLACK) << label->Text();
    EXPECT_GE(node.WorldRect().Min().x, -FIT_SLACK) << label->Text();
    EXPECT_LE(node.WorldRect().Max().x, WIDTH + FIT_SLACK) << label->Text();
  }
  SceneManager::Get().UnloadAll();
}

}  // namespace
}  // namespace lorimend
