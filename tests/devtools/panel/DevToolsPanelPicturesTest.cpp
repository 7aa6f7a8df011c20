/*
 * Renders each tab of the open panel off screen at two phone heights, saves a picture of each and
 * checks the labels' fit. The console is seeded once with a line of each severity, and the
 * settings are loaded before any panel is built. Each height gets its own frames, renderer and
 * scene, which is unloaded before the next begins.
 */
#include "devtools/panel/ConsoleLog.h"
#include "devtools/panel/DevToolsPanel.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lorimend {
namespace {

constexpr int WIDTH = 540;
// Layout rounds to the pixel.
constexpr float SLACK = 1;

// Draws the open panel on every tab at the phone sizes it must fit, keeps the pictures for looking at, and checks
// that every shown text fits its box and stays on screen.
TEST(DevToolsPanelPicturesTest, EveryTabFitsAtPhoneSizes) {
  // Indexed by the tab's number, so the names must keep the order of the Tab values and cover
  // TAB_COUNT entries.
  const char* tabs[] = {"console", "debug", "story", "missions", "cloud", "clear"};
  ConsoleLog::Clear();
  ConsoleLog::OnLogMessage("[Boot] Content server reached in 120 ms", "", ConsoleLog::Type::Log);
  ConsoleLog::OnLogMessage("[RV] No rewarded video is ready; the reward waits for the next one", "",
                           ConsoleLog::Type::Warning);
  ConsoleLog::OnLogMessage("[R2ChapterLoader] chapter 3 failed: the archive ended early", "at Load()",
                           ConsoleLog::Type::Error);
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  for (int height : {960, 1260}) {
    testing::SteppedFrames frames;
    testing::OffscreenRenderer renderer(WIDTH, height);
    SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(height)});
    // An empty scene is enough; the panel is added to its root by hand.
    SceneManager::Get().Register("pictures", [](Scene&) {});
    SceneManager::Get().LoadNow("pictures");
    Node& holder = SceneManager::Get().Active()->Root().AddChild("DevToolsPanel");
    auto& panel = holder.Add<DevToolsPanel>();
    frames.Step();
    panel.Open();
    for (int tab = 0; tab < DevToolsPanel::TAB_COUNT; ++tab) {
      std::string name = std::string("devtools-") + tabs[tab] + "-" + std::to_string(height);
      SCOPED_TRACE(name);
      panel.SwitchTab(static_cast<DevToolsPanel::Tab>(tab));
      // Fits the canvases to the new screen size before the frames that lay the tab out.
      Canvas::FitAll();
      frames.StepSeconds(0.5);
      DrawList list;
      SceneDrawer::DrawAll(list);
      renderer.Clear({0.2f, 0.3f, 0.4f, 1});
      renderer.Draw(list);
      std::filesystem::create_directories(LORIMEND_SHOT_DIR);
      EXPECT_TRUE(renderer.SavePng(std::string(LORIMEND_SHOT_DIR) + "/" + name + ".png"));
      for (Label* label : SceneManager::Get().FindAll<Label>()) {
        if (label->Text().empty()) continue;
        EXPECT_TRUE(label->Fits()) << label->Text();
        // The left and right edges are what is compared, with a pixel of slack for rounding.
        Rect world = label->GetNode().WorldRect();
        EXPECT_GE(world.Min().x, -SLACK) << label->Text();
        EXPECT_LE(world.Max().x, WIDTH + SLACK) << label->Text();
      }
    }
    panel.Close();
    SceneManager::Get().UnloadAll();
  }
  // The scene manager outlives this test, so the size is put back for those that follow.
  SceneManager::Get().SetScreenSize(Canvas::REFERENCE_SIZE);
}

}  // namespace
}  // namespace lorimend
