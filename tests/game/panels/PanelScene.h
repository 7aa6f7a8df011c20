#pragma once
// A scene with a full-screen canvas and a panel manager whose templates build small test panels, on stepped frames.

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneManager.h"
#include "game/panels/PlainPanels.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

namespace lorimend::testing {

// A panel that counts its hooks.
class CountingPanel : public UIPanel {
 public:
  int shows = 0;
  int hides = 0;

 protected:
  void OnShow() override { ++shows; }
  void OnHide() override { ++hides; }
};
class PanelA : public CountingPanel {};
class PanelB : public CountingPanel {};

// A panel's subtree as a template builds it: inactive, with something drawn.
template <typename T>
Node& BuildPanel(Node& container) {
  Node& root = container.AddChild("panel", false);
  root.Stretch();
  root.Add<T>();
  Node& card = root.AddChild("card");
  card.Place({0.5f, 0.5f}, {600, 400});
  card.Add<Image>();
  return root;
}

template <typename T>
PanelTemplate TemplateOf() {
  return PanelTemplate::Of<T>([](Node& container) -> Node& { return BuildPanel<T>(container); });
}

class PanelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("panels", [](Scene&) {});
    SceneManager::Get().LoadNow("panels");
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Stretch();
    canvasNode->Add<Canvas>();
  }

  UIManager& AddManager(std::vector<PanelTemplate> templates) {
    return AddPanelManager(*canvasNode, std::move(templates));
  }

  SteppedFrames frames;
  Node* canvasNode = nullptr;
};

}  // namespace lorimend::testing
