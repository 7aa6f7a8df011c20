// Strips of the interface's motion, for looking at: the out-of-tickets panel fading and sliding in and out, and the
// mission start's button wobbling under its tapping hand.

#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/polish/BtnStartEffect.h"
#include "game/effects/polish/UIFadePanel.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "scenes/GateTemplates.h"
#include "scenes/MissionTemplates.h"
#include "scenes/Pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

constexpr float STRIP_STEP = 0.1f;
// The fade in lasts four steps.
constexpr int STRIP_LENGTH = 4;

// The host stays inactive until both fields are set, so the manager becomes active with its
// templates in place. With keepAcrossScenes off, it is not asked to outlive the scene that Close
// unloads.
UIManager& AddManager(Node& canvas, std::vector<PanelTemplate> templates) {
  Node& host = canvas.AddChild("panels", false);
  host.Stretch();
  auto& manager = host.Add<UIManager>();
  manager.keepAcrossScenes = false;
  manager.panelTemplates = std::move(templates);
  host.SetActive(true);
  return manager;
}

TEST(PolishPicturesTest, TheOutOfTicketsPanelFadesInAndOut) {
  testing::Pictures drawing;
  Node& canvas = drawing.Open(LanguageCode::EN_US);
  auto* panel = AddManager(canvas, GatePanelTemplates()).ShowPanel<OutOfTicketsPanel>();
  ASSERT_TRUE(panel);
  auto& group = *panel->GetNode().Get<CanvasGroup>();
  // Below any alpha, so the first picture passes even when the fade has barely begun.
  float alpha = -1;
  for (int frame = 0; frame < STRIP_LENGTH; ++frame) {
    drawing.Render("fade-in-" + std::to_string(frame), STRIP_STEP);
    // The alpha must rise strictly from picture to picture; a fade that reached its end before the
    // fourth would stop rising and fail here.
    EXPECT_GT(group.Alpha(), alpha);
    alpha = group.Alpha();
  }
  panel->GoHome();
  for (int frame = 0; frame < STRIP_LENGTH; ++frame) drawing.Render("fade-out-" + std::to_string(frame), STRIP_STEP);
  // GoHome does not have to hide the panel at once: the node is expected to be inactive after the
  // four fade-out pictures.
  EXPECT_FALSE(panel->GetNode().ActiveSelf());
  testing::Pictures::Close();
}

TEST(PolishPicturesTest, TheMissionStartButtonWobblesUnderItsHand) {
  testing::Pictures drawing;
  Node& canvas = drawing.Open(LanguageCode::EN_US);
  Node& panel = BuildMissionStartPanel(canvas);
  panel.SetActive(true);
  Button* start = Button::Find("startButton");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->GetNode().FindDescendant("startHand"), nullptr);
  // The wobble is sampled once per picture, and being caught in one of the eight is enough, since
  // it may pause between them.
  bool wobbled = false;
  for (int frame = 0; frame < 2 * STRIP_LENGTH; ++frame) {
    drawing.Render("mission-start-" + std::to_string(frame), STRIP_STEP);
    wobbled = wobbled || start->GetNode().Get<BtnStartEffect>()->IsWobbling();
  }
  EXPECT_TRUE(wobbled);
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
