#pragma once
// A developer panel in the scene of the episode player's fixture (a fresh launch of the game's state with chapters
// on a loopback content server), and one tab of it built into a content element of its own, as the panel builds
// its panes. Texts and colours are read back from the tab's elements.

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/playback/EpisodePlayerFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lorimend::testing {

inline constexpr Vec2 SCREEN{540, 960};

template <typename TabType>
class DevToolsTabFixture : public EpisodePlayerFixture {
 protected:
  TabType& BuildTab() {
    SceneManager::Get().SetScreenSize(SCREEN);
    Node& root = SceneManager::Get().Active()->Root();
    panel = &root.AddChild("DevToolsPanel").Add<DevToolsPanel>();
    Node& canvas = root.AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    DevElement& content = DevElement::Create(canvas, "content");
    content.SetAbsolute(0, 1, 0, 0);
    tab.emplace(*panel);
    pane = &tab->Build(content);
    pane->SetDisplay(true);
    return *tab;
  }

  DevElement& Named(std::string_view name) const {
    DevElement* found = pane->FindByName(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  // The texts of the element's children that are still displayed, in order.
  static std::vector<std::string> Texts(DevElement& parent) {
    std::vector<std::string> texts;
    for (DevElement* child : Children(parent)) texts.push_back(child->Text());
    return texts;
  }

  static std::vector<DevElement*> Children(DevElement& parent) {
    std::vector<DevElement*> children;
    Node& node = parent.GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      Node& child = node.Child(i);
      auto* element = child.Get<DevElement>();
      if (element && child.ActiveSelf() && !child.IsDestroying()) children.push_back(element);
    }
    return children;
  }

  static void Click(DevElement& button) { DevToolsUI::ButtonOf(button).Clicked.Emit(); }

  DevToolsPanel* panel = nullptr;
  std::optional<TabType> tab;
  DevElement* pane = nullptr;
};

}  // namespace lorimend::testing
