/*
 * Shows an ambient effect for mission panels and checks its place, size and owner. ShowFor spawns
 * a pooled copy of the template below the given anchor and records the panel as owner, and HideFor
 * takes it away again. The static calls look up the scene's instance themselves, so the tests
 * reach it without a pointer and read the result through Spawned.
 */
#include "game/effects/particles/MissionPanelAmbientFx.h"

#include "engine/render/OffscreenLayer.h"

#include "ParticleFixture.h"

namespace lorimend {
namespace {

// Tolerance in canvas units for positions that come out of float arithmetic.
constexpr float NEAR = 0.01f;
// Different from 1, so that a spawn ignoring the template's own scale would show in the size
// check.
constexpr float TEMPLATE_SCALE = 2;

class MissionPanelAmbientFxTest : public testing::ParticleFixture {
 protected:
  void SetUp() override {
    // Must run first: the canvas node used below belongs to the base fixture.
    ParticleFixture::SetUp();
    auto& layer = canvasNode->Add<OffscreenLayer>();
    effect = &EffectTemplate(*canvasNode, "motes");
    effect->SetScale(TEMPLATE_SCALE);
    ambience = &canvasNode->AddChild("ambience").Add<MissionPanelAmbientFx>();
    ambience->effectTemplate = *effect;
    ambience->screenFxCamera = layer;
  }

  // A panel given by its centre, with a button of its own.
  Node& Panel(const std::string& name, Vec2 centre) {
    Node& panel = canvasNode->AddChild(name);
    // Placed from the bottom left corner, so half the size is taken off the centre: (540, 960)
    // puts the corner at (140, 660).
    panel.Place({0, 0}, {800, 600}, centre - Vec2(400, 300));
    panel.AddChild("button").Place({0.5f, 0}, {400, 120}, {0, 40});
    return panel;
  }
  static Node* Button(Node& panel) { return panel.FindChildPath("button"); }

  Node* effect = nullptr;
  MissionPanelAmbientFx* ambience = nullptr;
};

TEST_F(MissionPanelAmbientFxTest, ShowsBelowTheAnchorAtTheScaledTemplateSizeAndPlays) {
  Node& panel = Panel("start", {540, 960});
  MissionPanelAmbientFx::ShowFor(panel, Button(panel));

  Node* shown = ambience->Spawned();
  ASSERT_TRUE(shown);
  EXPECT_EQ(ambience->OwnerPanel(), &panel);
  // The button's centre is 100 units above the panel's bottom, 760 up the screen; then 0.12 of the height lower.
  EXPECT_NEAR(WorldPivot(*shown).x, 540, NEAR);
  // 0.12 of 1920 is 230.4, which leaves the effect at 529.6.
  EXPECT_NEAR(WorldPivot(*shown).y, 760 - 0.12f * SCREEN.y, NEAR);
  EXPECT_EQ(shown->Scale(), Vec2(TEMPLATE_SCALE * ambience->spawnedScaleMultiplier));
  frames.Step();
  EXPECT_EQ(shown->FindInChildren<ParticleSystem>()->ParticleCount(), 4u);
}

TEST_F(MissionPanelAmbientFxTest, APanelWithoutAnAnchorGetsItBelowItsCentreClampedToTheScreen) {
  struct Case {
    Vec2 centre, expected;
  };
  // The first panel gives 960 - 230.4 = 729.6. The second would give 100 - 230.4 = -130.4, below
  // the screen, and is clamped to 0 while its x stays 100.
  for (auto [centre, expected] : {Case{{540, 960}, {540, 960 - 0.12f * 1920}}, Case{{100, 100}, {100, 0}}}) {
    Node& panel = Panel("panel", centre);
    MissionPanelAmbientFx::ShowFor(panel, nullptr);
    ASSERT_TRUE(ambience->Spawned());
    EXPECT_NEAR(WorldPivot(*ambience->Spawned()).x, expected.x, NEAR);
    EXPECT_NEAR(WorldPivot(*ambience->Spawned()).y, expected.y, NEAR);
  }
  // Without a panel at all: the screen's centre, then the offset.
  ambience->DebugShow();
  ASSERT_TRUE(ambience->Spawned());
  EXPECT_NEAR(WorldPivot(*ambience->Spawned()).x, 0.5f * SCREEN.x, NEAR);
  // Half the height less 0.12 of it.
  EXPECT_NEAR(WorldPivot(*ambience->Spawned()).y, 0.38f * SCREEN.y, NEAR);
}

TEST_F(MissionPanelAmbientFxTest, ASecondPanelTakesTheEffectAndOnlyItsOwnerOrNoOwnerHidesIt) {
  Node& start = Panel("start", {540, 960});
  Node& complete = Panel("complete", {540, 1200});
  MissionPanelAmbientFx::ShowFor(start, Button(start));
  Node* first = ambience->Spawned();
  MissionPanelAmbientFx::ShowFor(complete, Button(complete));
  // The earlier effect went back to the pool and came out again for the new panel: one effect at a time.
  EXPECT_EQ(ambience->Spawned(), first);
  EXPECT_EQ(ambience->OwnerPanel(), &complete);
  // This panel's bottom is at 900 and its button's centre 100 higher, so the reused effect must
  // have moved to 769.6.
  EXPECT_NEAR(WorldPivot(*first).y, 1000 - 0.12f * SCREEN.y, NEAR);

  // A late hide from the panel that lost the effect must not take it from the new owner.
  MissionPanelAmbientFx::HideFor(start);
  EXPECT_EQ(ambience->Spawned(), first);
  EXPECT_TRUE(first->ActiveSelf());
  MissionPanelAmbientFx::HideFor(complete);
  EXPECT_EQ(ambience->Spawned(), nullptr);
  EXPECT_FALSE(first->ActiveSelf());
  // The node went back to the pool without being destroyed, so it can still be inspected; its
  // particles must not reappear at the next use.
  EXPECT_EQ(first->FindInChildren<ParticleSystem>(true)->ParticleCount(), 0u);

  ambience->DebugShow();
  ASSERT_TRUE(ambience->Spawned());
  // DebugShow records no owner, so a hide from whichever panel asks is accepted.
  MissionPanelAmbientFx::HideFor(start);
  EXPECT_EQ(ambience->Spawned(), nullptr);
}

TEST_F(MissionPanelAmbientFxTest, TheStaticOperationsFindTheInstanceAndDoNothingWithoutOne) {
  Node& panel = Panel("start", {540, 960});
  ambience->GetNode().SetActive(false);
  MissionPanelAmbientFx::ShowFor(panel, nullptr);
  // A disabled instance is still the scene's one; it shows when asked.
  ASSERT_TRUE(ambience->Spawned());
  MissionPanelAmbientFx::HideFor(panel);

  ambience->GetNode().Destroy();
  frames.Step();
  // There is nothing left to check a result on: the two calls pass by returning without an
  // instance.
  MissionPanelAmbientFx::ShowFor(panel, Button(panel));
  MissionPanelAmbientFx::HideFor(panel);
}

TEST_F(MissionPanelAmbientFxTest, DisablingTheInstanceRemovesItsEffect) {
  Node& panel = Panel("start", {540, 960});
  MissionPanelAmbientFx::ShowFor(panel, Button(panel));
  Node* shown = ambience->Spawned();
  ambience->GetNode().SetActive(false);
  // Disabling gives the effect up without a HideFor from its owner.
  EXPECT_EQ(ambience->Spawned(), nullptr);
  EXPECT_FALSE(shown->ActiveSelf());
}

}  // namespace
}  // namespace lorimend
