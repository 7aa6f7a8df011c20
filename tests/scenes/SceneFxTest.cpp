/*
 * Runs the scene's particle effects frame by frame and checks when their layer renders and where
 * it falls in the draw order. The fixture loads an empty scene at the canvas reference size, and
 * each test builds the effects into it. One test follows the chapter-end sequence until its parts
 * are hidden, the other compares canvas positions around a mission pop-up. Both step frames after
 * starting an effect and before looking at the layer.
 */
#include "engine/motion/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/particles/LevelEndFxSequence.h"
#include "game/effects/particles/MissionPanelAmbientFx.h"
#include "game/effects/particles/ScreenFxCameraSync.h"
#include "scenes/FxTemplates.h"
#include "scenes/MissionTemplates.h"
#include "scenes/Style.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lorimend {
namespace {

// A particle this faint is no longer seen; one brighter is cut off when its layer goes.
constexpr float FADED = 0.25f;

class SceneFxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("fx", [](Scene&) {});
    SceneManager::Get().LoadNow("fx");
    SceneManager::Get().SetScreenSize(Canvas::REFERENCE_SIZE);
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  static Scene& ActiveScene() { return *SceneManager::Get().Active(); }

  // The brightest particle of the layer now, by its fade over its life; -1 with none out.
  static float BrightestParticle(const Node& layer) {
    float brightest = -1;
    for (const ParticleSystem* system : layer.FindAllInChildren<ParticleSystem>(true)) {
      for (const Particle& particle : system->Particles()) {
        // Age as a share of the lifetime: 1 second into a life of 4 gives 0.25. The lower bound
        // avoids a division by zero.
        float life = particle.age / std::max(particle.lifetime, 1e-6f);
        brightest = std::max(brightest, system->Settings().alphaOverLifetime.Evaluate(life));
      }
    }
    return brightest;
  }

  // The position among the canvases in draw order, where a lower index is drawn earlier and so
  // lies underneath. The node must carry a Canvas itself; one without fails the expectation.
  static size_t DrawIndex(const Node& node) {
    std::vector<Canvas*> order = Canvas::InDrawOrder();
    auto found = std::ranges::find_if(order, [&node](const Canvas* canvas) { return &canvas->GetNode() == &node; });
    EXPECT_NE(found, order.end()) << node.Name();
    return static_cast<size_t>(found - order.begin());
  }

  testing::SteppedFrames frames;
};

TEST_F(SceneFxTest, TheChapterEndWakesTheLayerAndHidesEachPartOnlyOnceItsParticlesHaveFaded) {
  SceneFx fx = BuildSceneFx(ActiveScene());
  frames.Step();
  EXPECT_FALSE(fx.layer.IsRendering());

  // Static, so it is called without naming the sequence; the one just built in this scene is
  // expected to answer.
  LevelEndFxSequence::PlayActive();
  frames.Step();
  EXPECT_TRUE(fx.layer.IsRendering());
  const Node& sequence = fx.levelEnd.GetNode();
  // The brightest particle of each part in the last frame it was shown.
  std::vector<float> lastShown(sequence.ChildCount(), -1);
  // One delay for each part plus the time a part stays active: three parts with a delay of 0.5 and
  // a duration of 2 would give 3.5 seconds. The loop runs one second beyond that, so the last part
  // has time to be hidden.
  const float total =
      fx.levelEnd.childEnableDelay * static_cast<float>(sequence.ChildCount()) + fx.levelEnd.childActiveDuration;
  for (int frame = 0; frame * testing::SteppedFrames::FRAME_SECONDS < total + 1; ++frame) {
    for (size_t index = 0; index < sequence.ChildCount(); ++index) {
      const Node& part = sequence.Child(index);
      // Read before the frame is stepped. Once a part is hidden its entry is no longer updated, so
      // it keeps the brightness from the last frame it was seen active.
      if (part.ActiveSelf()) lastShown[index] = BrightestParticle(part);
    }
    frames.Step();
  }
  for (size_t index = 0; index < sequence.ChildCount(); ++index) {
    const Node& part = sequence.Child(index);
    EXPECT_FALSE(part.ActiveSelf()) << part.Name();
    EXPECT_LT(lastShown[index], FADED) << part.Name();
  }
  // With its parts hidden, the layer must have stopped rendering again, as before the sequence.
  EXPECT_FALSE(fx.layer.IsRendering());
}

TEST_F(SceneFxTest, AMissionPopUpsMotesDrawOverItsScrimAndUnderItsCard) {
  Node& panels = ActiveScene().Root().AddChild("UIManager");
  panels.Add<Canvas>().SetSortOrder(Style::PANEL_SORT_ORDER);
  Node& popUp = BuildMissionStartPanel(panels);
  SceneFx fx = BuildSceneFx(ActiveScene());
  // The pop-up is shown before the ambience is started, and one frame is stepped before the
  // checks, which expect the motes to be spawned by then.
  popUp.SetActive(true);
  fx.missionAmbience.DebugShow();
  frames.Step();
  ASSERT_TRUE(fx.missionAmbience.Spawned());
  ASSERT_TRUE(fx.layer.IsRendering());

  const Node* card = popUp.FindDescendant("card", true);
  ASSERT_TRUE(card);
  const Node* picture = ActiveScene().Root().FindChildPath("FxDisplay");
  ASSERT_TRUE(picture);
  // The manager's canvas comes first, then the picture of the effects, then the card. That order
  // needs the card to have a canvas of its own, apart from the rest of the pop-up.
  EXPECT_LT(DrawIndex(panels), DrawIndex(*picture));
  EXPECT_LT(DrawIndex(*picture), DrawIndex(*card));
  EXPECT_LT(DrawIndex(fx.root), DrawIndex(*card)) << "also where the layer is drawn straight onto the screen";
}

}  // namespace
}  // namespace lorimend
