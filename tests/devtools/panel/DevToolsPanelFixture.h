#pragma once
// A launch of the game's state (the real save manager and balance manager on a real preference store, kept across
// scenes as the boot scene keeps them) with the developer panel placed in the active scene and open on one tab.
// Buttons are tapped where they are drawn, through the same path as a finger.

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/state/SaveFixture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lorimend::testing {

class DevToolsPanelFixture : public SaveFixture {
 protected:
  void TearDown() override {
    // The kept holders end with everything else, while the store is still there.
    SceneManager::Get().UnloadAll();
    SaveFixture::TearDown();
  }

  UserDataManager& LaunchKept(const Placement& placement = {}) {
    UserDataManager& save = Launch(placement);
    SceneManager::Get().KeepAcrossScenes(save.GetNode());
    return save;
  }

  DevToolsPanel& OpenPanel(DevToolsPanel::Tab tab) {
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    Node& node = canvas.AddChild("DevToolsPanel", false);
    node.Stretch();
    auto& panel = node.Add<DevToolsPanel>();
    node.SetActive(true);
    frames.Step();
    panel.Open();
    panel.SwitchTab(tab);
    frames.Step();
    return panel;
  }

  // The element of the open panel that shows this text; null when there is none.
  static DevElement* Showing(std::string_view text) {
    for (DevElement* element : SceneManager::Get().FindAll<DevElement>()) {
      if (element->Text() == text) return element;
    }
    return nullptr;
  }

  // A tap on the centre of what an element covers on screen.
  void TapAt(const DevElement& element) {
    const Vec2 centre = element.GetNode().WorldRect().Center();
    PointerInput::Tap({centre.x, SceneManager::Get().ScreenSize().y - centre.y});
    frames.Step(2);
  }

  // A tap on the button that shows this text (an outline button shows it in a label inside).
  void Tap(std::string_view text) {
    DevElement* shown = Showing(text);
    ASSERT_NE(shown, nullptr) << "nothing shows " << text;
    TapAt(*shown);
  }
};

}  // namespace lorimend::testing
