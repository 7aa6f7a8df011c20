/*
 * Builds the top of the play screen with its emotion effects and checks two of them, the glow
 * behind the stat panel and the ripple of a tap. Both tests open a picture, build the screen
 * through BuildScreenTop, drive the effects through the manager it returns and close the picture
 * at the end.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableSystem.h"
#include "scenes/EmotionTemplates.h"
#include "scenes/HudTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/StatTemplates.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

constexpr float GLOW_SETTLE_SECONDS = 0.6f;
constexpr float RIPPLE_SECONDS = 0.2f;
// The taps in the ripple test depend on this share: a height of 0.7 falls outside the chat and is
// accepted, 0.3 falls inside it and is refused.
constexpr float CHAT_SHARE = 0.47f;

StoryVariable Stat(std::string id, std::string name, std::string color) {
  StoryVariable variable;
  variable.id = std::move(id);
  variable.name = std::move(name);
  variable.color = std::move(color);
  return variable;
}

// The top of the play screen with the sample story's two stats, its emotion effects built as the game scene does.
EmotionFXManager& BuildScreenTop(testing::Pictures& pictures) {
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  Node& root = SceneManager::Get().Active()->Root();
  auto& variables = root.AddChild("Variables").Add<ZB_VariableSystem>();
  TopBar bar = BuildTopBar(canvas);
  ZB_StatHud& hud = BuildStatHud(bar.statsSlot);
  EmotionFXManager& manager =
      BuildEmotionEffects(root, canvas, {hud.GetNode(), bar.diamonds, CHAT_SHARE, bar.root.SizeDelta().y});
  // A frame runs between building the nodes and handing over the chapter, so the stats arrive at
  // components that have already been through a step.
  pictures.frames.Step();
  StoryCreatorData chapter;
  chapter.chapterId = 1;
  chapter.variables = {Stat("courage", "Courage", "#FF8A4C"), Stat("trust", "Trust", "#5AC8FA")};
  variables.Initialise(chapter);
  return manager;
}

TEST(EmotionPicturesTest, TheStatPanelGlowsWhileChangesStreamIn) {
  testing::Pictures pictures;
  EmotionFXManager& manager = BuildScreenTop(pictures);
  Node* glow = manager.statPanelHighlight.Get();
  ASSERT_NE(glow, nullptr);
  EXPECT_FALSE(glow->ActiveSelf());
  manager.SetStatPanelHighlightActive(true);
  pictures.Render("emotion-stat-glow-9x16", GLOW_SETTLE_SECONDS);
  manager.SetStatPanelHighlightActive(false);
  // Looks at the whole hierarchy, so the check holds whether the glow itself or a node above it
  // was switched off.
  EXPECT_FALSE(glow->ActiveInHierarchy());
  testing::Pictures::Close();
}

TEST(EmotionPicturesTest, ATapOnThePictureRipples) {
  testing::Pictures pictures;
  EmotionFXManager& manager = BuildScreenTop(pictures);
  const Vec2 screen = SceneManager::Get().ScreenSize();
  EXPECT_TRUE(manager.SpawnTapObjectAtScreenPosition({screen.x / 2, screen.y * 0.7f}));
  EXPECT_FALSE(manager.SpawnTapObjectAtScreenPosition({screen.x / 2, screen.y * 0.3f})) << "over the chat";
  pictures.Render("emotion-tap-ripple-9x16", RIPPLE_SECONDS);
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
