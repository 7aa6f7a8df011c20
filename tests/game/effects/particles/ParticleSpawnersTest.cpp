/*
 * Spawns click and tap bursts from an inactive template and follows the copies through their life:
 * placed, played, returned to a pool after a delay, then used again. A spawner puts its copies
 * beside the template or under a spawn parent, so the tests find them by walking a parent's
 * children and comparing names. Time moves only through the stepped frames, and pointer input
 * queued before a step is seen in that step. Positions are compared in world points, which equal
 * canvas units on the fixture's 1080 x 1920 screen.
 */
#include "engine/render/Canvas.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/ui/input/PointerInput.h"
#include "game/effects/particles/ChoiceClickFxSpawner.h"
#include "game/effects/particles/ScreenTapFxSpawner.h"

#include "ParticleFixture.h"

#include <vector>

namespace lorimend {
namespace {

constexpr float NEAR = 0.01f;

class ParticleSpawnersTest : public testing::ParticleFixture {
 protected:
  // The live copies of a template under its parent.
  static std::vector<Node*> Bursts(const Node& effectTemplate) {
    // Copies carry the template's name, so the name finds them and the address rules out the
    // template itself. A burst resting in the pool is inactive and is not counted.
    std::vector<Node*> bursts;
    const Node& parent = *effectTemplate.Parent();
    for (size_t index = 0; index < parent.ChildCount(); ++index) {
      Node& child = parent.Child(index);
      if (&child != &effectTemplate && child.Name() == effectTemplate.Name() && child.ActiveSelf()) {
        bursts.push_back(&child);
      }
    }
    return bursts;
  }
  static size_t Particles(const Node& burst) { return burst.FindInChildren<ParticleSystem>()->ParticleCount(); }

  ScreenTapFxSpawner& TapSpawner() {
    // The spawner gets this layer as its screenFxCamera, and without one a tap spawns nothing. The
    // effect is named "tap" and the spawner's node "taps", so an exact name match never takes the
    // spawner for a burst.
    auto& layer = canvasNode->Add<OffscreenLayer>();
    Node& effect = EffectTemplate(*canvasNode, "tap");
    auto& spawner = canvasNode->AddChild("taps").Add<ScreenTapFxSpawner>();
    spawner.effectTemplate = effect;
    spawner.screenFxCamera = layer;
    return spawner;
  }
};

TEST_F(ParticleSpawnersTest, AChoiceBurstPlaysAtTheReferencePlaceAndGoesBackToThePoolAfterItsDelay) {
  Node& effect = EffectTemplate(*canvasNode, "choice", {300, 400});
  // Scale and rotation differ from their defaults so that the checks below show they carry over to
  // the copy along with the place.
  effect.SetScale(1.5f);
  effect.SetRotation(30);
  auto& spawner = canvasNode->AddChild("choices").Add<ChoiceClickFxSpawner>();
  spawner.effectTemplate = effect;

  spawner.SpawnAtReference();
  std::vector<Node*> bursts = Bursts(effect);
  ASSERT_EQ(bursts.size(), 1u);
  Node& burst = *bursts[0];
  EXPECT_NEAR(WorldPivot(burst).x, 300, NEAR);
  EXPECT_NEAR(WorldPivot(burst).y, 400, NEAR);
  EXPECT_EQ(burst.Scale(), Vec2(1.5f));
  EXPECT_EQ(burst.Rotation(), 30);
  frames.Step();
  // The template's settings have playOnEnable off, so four particles, the size of its one burst,
  // show that the spawner started the system itself.
  EXPECT_EQ(Particles(burst), 4u);

  // One frame has already passed, so this stops a little short of the delay, and the 0.15 seconds
  // that follow carry the burst past it.
  frames.StepSeconds(spawner.despawnDelay - 0.1);
  EXPECT_TRUE(burst.ActiveSelf());
  frames.StepSeconds(0.15);
  EXPECT_FALSE(burst.ActiveSelf());
  // The next burst is the same node again, restarted and placed anew.
  Node& source = canvasNode->AddChild("button");
  source.Place({0, 0}, {10, 10}, {700, 900});
  spawner.SpawnAt(&source);
  ASSERT_EQ(Bursts(effect), std::vector<Node*>{&burst});
  EXPECT_NEAR(WorldPivot(burst).x, 700, NEAR);
  frames.Step();
  // The same system has to be played again on reuse. Being switched on is not enough to emit, so a
  // count of zero would mean a missing restart.
  EXPECT_EQ(Particles(burst), 4u);
}

TEST_F(ParticleSpawnersTest, ABurstSwitchedOffBeforeItsDelayIsLeftAloneAndNothingSpawnsWithoutATemplateOrSource) {
  Node& effect = EffectTemplate(*canvasNode, "choice");
  auto& spawner = canvasNode->AddChild("choices").Add<ChoiceClickFxSpawner>();
  // No template has been assigned yet, so the call must come back without making a node.
  spawner.SpawnAtReference();
  EXPECT_TRUE(Bursts(effect).empty());

  spawner.effectTemplate = effect;
  spawner.SpawnAt(nullptr);
  EXPECT_TRUE(Bursts(effect).empty());

  spawner.SpawnAtReference();
  Node& burst = *Bursts(effect).at(0);
  // The burst goes inactive while its return is still pending. When the delay runs out the spawner
  // must not put it in the pool, or the next spawn would hand out a node that somebody else has
  // switched off.
  burst.SetActive(false);
  frames.StepSeconds(spawner.despawnDelay + 0.1);
  // Not in the pool: the next burst is a new node.
  burst.SetActive(true);
  spawner.SpawnAtReference();
  EXPECT_EQ(Bursts(effect).size(), 2u);
}

TEST_F(ParticleSpawnersTest, ANewSpawnParentLeavesNothingOfTheOldPoolBehind) {
  Node& effect = EffectTemplate(*canvasNode, "choice");
  auto& spawner = canvasNode->AddChild("choices").Add<ChoiceClickFxSpawner>();
  spawner.effectTemplate = effect;
  // Unlike Bursts, this counts inactive copies too, so an idle pooled node shows up. Nodes already
  // marked for destruction are left out.
  auto copies = [&effect](const Node& parent) {
    size_t count = 0;
    for (size_t index = 0; index < parent.ChildCount(); ++index) {
      const Node& child = parent.Child(index);
      count += &child != &effect && child.Name() == effect.Name() && !child.IsDestroying() ? 1 : 0;
    }
    return count;
  };
  const double pastDelay = spawner.despawnDelay + 0.1;
  // Two copies made: one back in the pool, one still playing.
  spawner.SpawnAtReference();
  // Two spawns in a row need two nodes because the first is still busy. After the delay both are
  // idle, and the third spawn takes one of them, which leaves one active and one idle.
  spawner.SpawnAtReference();
  frames.StepSeconds(pastDelay);
  spawner.SpawnAtReference();
  ASSERT_EQ(copies(*canvasNode), 2u);
  Ref<Node> playing = *Bursts(effect).at(0);

  Node& other = canvasNode->AddChild("other");
  spawner.spawnParent = other;
  // The change of parent takes effect on this spawn: the copy is made under the new node and the
  // old pool is given up.
  spawner.SpawnAtReference();
  frames.Step();
  EXPECT_EQ(copies(*canvasNode), 1u) << "the idle copy goes with its pool";
  EXPECT_EQ(Particles(*playing), 4u) << "the playing one finishes";
  frames.StepSeconds(pastDelay);
  // The burst that was still playing has no pool to return to, so it is destroyed at the end of
  // its delay rather than kept inactive.
  EXPECT_EQ(copies(*canvasNode), 0u);
  EXPECT_EQ(copies(other), 1u);
}

TEST_F(ParticleSpawnersTest, EveryNewTouchGivesABurstInItsFrameAndAHeldTouchNoMore) {
  ScreenTapFxSpawner& spawner = TapSpawner();
  Node& effect = *spawner.effectTemplate;
  // Window pixels count from the top: these land at the bottom left and the top right.
  PointerInput::Press({200, 1720}, 1);
  // World y is the screen height less the window y: 1920 - 1720 = 200 for the first touch and 1920
  // - 200 = 1720 for the second. Different pointer ids make them two touches of the same frame.
  PointerInput::Press({880, 200}, 2);
  frames.Step();
  std::vector<Node*> bursts = Bursts(effect);
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_NEAR(WorldPivot(*bursts[0]).x, 200, NEAR);
  EXPECT_NEAR(WorldPivot(*bursts[0]).y, 200, NEAR);
  EXPECT_NEAR(WorldPivot(*bursts[1]).x, 880, NEAR);
  EXPECT_NEAR(WorldPivot(*bursts[1]).y, 1720, NEAR);

  frames.Step(10);
  EXPECT_EQ(Bursts(effect).size(), 2u);
  PointerInput::Release(1);
  PointerInput::Release(2);
  // Both touches are released first, so the tap that follows is a new press that only this flag
  // can hold back.
  spawner.spawnOnAnyPointerDown = false;
  PointerInput::Tap({540, 960});
  frames.Step();
  EXPECT_EQ(Bursts(effect).size(), 2u);
}

TEST_F(ParticleSpawnersTest, TapsStayClearOfTheScreenEdgesByThePadding) {
  struct Case {
    float padding;
    Vec2 viewport, expected;
  };
  // The viewport point is clamped to the range from padding to 1 - padding. With 0.02 the corner
  // at 0 moves to 0.02, which is 21.6 units across and 38.4 up. A padding of 0.7 is cut to 0.49,
  // so that the lower bound stays below the upper one at 0.51, and a negative padding acts as
  // zero.
  for (auto [padding, viewport, expected] :
       {Case{0.02f, {0, 0}, {0.02f, 0.02f}}, Case{0.02f, {1, 0.5f}, {0.98f, 0.5f}}, Case{0.7f, {0, 0}, {0.49f, 0.49f}},
        Case{0.7f, {1, 1}, {0.51f, 0.51f}}, Case{-1, {0, 1}, {0, 1}}}) {
    ScreenTapFxSpawner& spawner = TapSpawner();
    spawner.viewportPadding = padding;
    spawner.SpawnAtViewportPosition(viewport);
    std::vector<Node*> bursts = Bursts(*spawner.effectTemplate);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(WorldPivot(*bursts[0]).x, expected.x * SCREEN.x, NEAR) << padding;
    EXPECT_NEAR(WorldPivot(*bursts[0]).y, expected.y * SCREEN.y, NEAR) << padding;
    // Each case builds its own layer, template and spawner on the canvas. The step completes the
    // destruction before a new canvas takes its place, so no burst of one case is counted in the
    // next.
    canvasNode->Destroy();
    frames.Step();
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Add<Canvas>();
  }
}

TEST_F(ParticleSpawnersTest, TapBurstsReturnToThePoolAfterTheirDelayInRealTime) {
  ScreenTapFxSpawner& spawner = TapSpawner();
  spawner.SpawnAtScreenPosition({540, 960});
  spawner.SpawnAtScreenPosition({100, 100});
  ASSERT_EQ(Bursts(*spawner.effectTemplate).size(), 2u);
  // With scaled time standing still, only a delay counted in unscaled time can run out here. The
  // scale is global, so it is put back straight afterwards.
  FrameTime::SetTimeScale(0);
  frames.StepSeconds(spawner.despawnDelay + 0.05);
  FrameTime::SetTimeScale(1);
  EXPECT_TRUE(Bursts(*spawner.effectTemplate).empty());

  spawner.SpawnAtScreenPosition({540, 960});
  spawner.screenFxCamera = nullptr;
  spawner.SpawnAtScreenPosition({540, 960});
  // The second tap found no layer; the first took a pooled burst rather than a new one.
  EXPECT_EQ(Bursts(*spawner.effectTemplate).size(), 1u);
  // The template, the spawner and the two bursts made at first.
  EXPECT_EQ(spawner.effectTemplate->Parent()->ChildCount(), 4u);
}

TEST_F(ParticleSpawnersTest, TapsOverTheEmotionTapAreaAreLeftToItWhileItIsShown) {
  ScreenTapFxSpawner& spawner = TapSpawner();
  Node& game = SceneManager::Get().Active()->Root().AddChild("GameCanvas");
  game.Add<Canvas>();
  Node& layer = game.AddChild("EmotionFX");
  layer.Stretch();
  // No field of the spawner is set to this area, so the node names and their nesting are what
  // identify it. Keep them as they are.
  Node& area = layer.AddChild("emotionTapArea");
  area.Stretch();
  area.SetAnchors({0, 0.5f}, {1, 1});
  frames.Step();

  struct Case {
    bool areaShown;
    Vec2 press;  // window pixels, from the top
    size_t bursts;
  };
  // The area covers the upper half of the screen. A press at window y 400 is at world y 1520,
  // above the middle at 960, and is left to the area, while y 1500 is at 420 and gives a burst.
  for (const auto& [areaShown, press, bursts] :
       {Case{true, {540, 400}, 0}, Case{true, {540, 1500}, 1}, Case{false, {540, 400}, 1}}) {
    // The parent is switched rather than the area, so the area's own active flag stays set and
    // only its state in the hierarchy changes.
    layer.SetActive(areaShown);
    const size_t before = Bursts(*spawner.effectTemplate).size();
    PointerInput::Tap(press);
    frames.Step();
    EXPECT_EQ(Bursts(*spawner.effectTemplate).size() - before, bursts) << areaShown << " " << press.y;
  }
}

}  // namespace
}  // namespace lorimend
