#include "game/effects/flight/StatCollectEffect.h"

#include "engine/core/DependencyResolver.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/stats/ZB_VariableSystem.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

// Particle i of a batch lands about 2.13 + 0.037 i s after its spawn; this covers a batch of 15 with margin.
constexpr double BATCH_SECONDS = 3.5;

size_t CountNamed(const Node& root, std::string_view name) {
  size_t count = 0;
  root.Visit(true, [&](const Node& node) {
    if (node.Name() == name && !node.IsDestroying()) ++count;
    return true;
  });
  return count;
}

// The effect on a centred canvas, a template of a centred particle, a start low on the screen and a HUD icon on a
// panel at its rest scale of 1, which every bounce must come back to.
class StatCollectEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("collect", [](Scene&) {});
    SceneManager::Get().LoadNow("collect");
    Node& root = SceneManager::Get().Active()->Root();
    canvas = &root.AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
    panel = &canvas->AddChild("statPanel");
    panel->Place({0.5f, 1}, {300, 100}, {0, -80});
    icon = &panel->AddChild("icon");
    icon->Place({0, 0.5f}, {60, 60}, {40, 0});
    start = &canvas->AddChild("badge");
    start->Place({0.5f, 0.5f}, {80, 60}, {0, -400});
    effect = &canvas->AddChild("collect").Add<StatCollectEffect>();
    effect->particleTemplate = [](Node& parent) -> Node& {
      Node& particle = parent.AddChild("particle");
      particle.Place({0.5f, 0.5f}, {56, 56});
      particle.Add<Image>().SetSprite(Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2)));
      return particle;
    };
    frames.Step();
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  testing::SteppedFrames frames;
  Node* canvas = nullptr;
  Node* panel = nullptr;
  Node* icon = nullptr;
  Node* start = nullptr;
  StatCollectEffect* effect = nullptr;
};

TEST_F(StatCollectEffectTest, EveryParticleLandsAndEveryNthBouncesThePanel) {
  EXPECT_EQ(DependencyResolver::Resolve<StatCollectEffect>(), effect);
  struct Case {
    int count, every, bounces;
  };
  for (auto [count, every, bounces] : {Case{15, 5, 3}, {4, 5, 0}, {4, 1, 4}, {6, 0, 0}, {6, -3, 2}}) {
    SCOPED_TRACE(::testing::Message() << count << " every " << every);
    effect->bounceEveryNParticles = every;
    std::vector<std::pair<int, int>> landings;
    effect->StartStatCollection(count, "BOND", start, icon,
                                [&](int landed, int total) { landings.emplace_back(landed, total); });
    frames.StepSeconds(BATCH_SECONDS);
    ASSERT_EQ(landings.size(), static_cast<size_t>(count));
    EXPECT_EQ(landings.front(), std::pair(1, count));
    EXPECT_EQ(landings.back(), std::pair(count, count));
    EXPECT_EQ(effect->BounceCount(), bounces);
    EXPECT_EQ(effect->LiveParticleCount(), 0u);
    EXPECT_EQ(CountNamed(*canvas, "particle"), 0u);
    frames.StepSeconds(0.5);
    EXPECT_EQ(CountNamed(*canvas, "Trail"), 0u);
    EXPECT_FLOAT_EQ(panel->Scale().x, 1);
  }
}

TEST_F(StatCollectEffectTest, DisablingMidFlightClearsEverythingAndRestsThePanel) {
  effect->bounceEveryNParticles = 1;
  int landed = 0;
  effect->StartStatCollection(15, "BOND", start, icon, [&](int, int) { ++landed; });
  // Into the first flights, with trails out and the panel bouncing.
  frames.StepSeconds(2.1);
  ASSERT_GT(effect->LiveParticleCount(), 0u);
  effect->SetEnabled(false);
  frames.Step();
  EXPECT_EQ(effect->LiveParticleCount(), 0u);
  EXPECT_EQ(CountNamed(*canvas, "particle"), 0u);
  EXPECT_EQ(CountNamed(*canvas, "Trail"), 0u);
  EXPECT_FLOAT_EQ(panel->Scale().x, 1);
  const int landedWhenDisabled = landed;
  frames.StepSeconds(BATCH_SECONDS);
  EXPECT_EQ(landed, landedWhenDisabled);
}

TEST_F(StatCollectEffectTest, WithoutATemplateOrATargetNothingSpawns) {
  testing::LogCapture log;
  effect->StartStatCollection(5, "BOND", start, nullptr);
  EXPECT_TRUE(log.Contains("[StatCollectEffect] The target of 'BOND' is missing"));
  effect->particleTemplate = nullptr;
  effect->StartStatCollection(5, "BOND", start, icon);
  EXPECT_TRUE(log.Contains("[StatCollectEffect] No particle template is assigned"));
  frames.StepSeconds(0.5);
  EXPECT_EQ(CountNamed(*canvas, "particle"), 0u);
}

TEST_F(StatCollectEffectTest, ParticlesShowTheStatsOwnIcon) {
  auto bondIcon = Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 4, 4));
  auto& variables = SceneManager::Get().Active()->Root().AddChild("Variables").Add<ZB_VariableSystem>();
  StoryCreatorData chapter;
  StoryVariable bond;
  bond.id = "b";
  bond.name = "BOND";
  bond.icon = bondIcon;
  chapter.variables = {bond};
  variables.Initialise(chapter);
  DependencyResolver::Register(variables);
  // A tinted template: the icon shows in its own colours, fading in from clear white, and so do its trails.
  auto untinted = effect->particleTemplate;
  effect->particleTemplate = [untinted](Node& parent) -> Node& {
    Node& particle = untinted(parent);
    particle.Get<Image>()->SetColor({0.2f, 0.4f, 0.9f, 1});
    return particle;
  };
  effect->StartStatCollection(1, "bond", nullptr, icon);
  const Node* particle = canvas->FindDescendant("particle");
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->Get<Image>()->GetSprite(), bondIcon);
  EXPECT_EQ(particle->Get<Image>()->GetColor(), Color::White().WithAlpha(0));
  // Without a start the particle starts where its copy was made: the canvas's centre.
  frames.Step();
  EXPECT_LT(std::hypot(particle->AnchoredPosition().x, particle->AnchoredPosition().y), 1.f);
  frames.StepSeconds(2);
  const Node* trail = canvas->FindDescendant("Trail");
  ASSERT_NE(trail, nullptr);
  const Color ghost = trail->Get<Image>()->GetColor();
  EXPECT_EQ(ghost.r + ghost.g + ghost.b, 3);
}

TEST_F(StatCollectEffectTest, ABounceDuringTheFeedbacksSquashLeavesThePanelAtItsRest) {
  // The stat widget's own feedback squashes the same panel; a long one is still squashing at the first bounce.
  auto& feedback = panel->Add<UIValueChangeFeedback>();
  feedback.useEmojiStreams = false;
  feedback.negativeDuration = 20;
  effect->bounceEveryNParticles = 1;
  feedback.PlayChange(-3);
  frames.StepSeconds(0.5);
  ASSERT_LT(panel->Scale().x, 1);
  effect->StartStatCollection(1, "BOND", start, icon);
  frames.StepSeconds(BATCH_SECONDS);
  ASSERT_EQ(effect->BounceCount(), 1);
  frames.StepSeconds(feedback.negativeDuration);
  // A later bounce, with the panel idle, returns it to the rest the panel had before anything played.
  effect->StartStatCollection(1, "BOND", start, icon);
  frames.StepSeconds(BATCH_SECONDS);
  ASSERT_EQ(effect->BounceCount(), 1);
  EXPECT_FLOAT_EQ(panel->Scale().x, 1);
  EXPECT_FLOAT_EQ(panel->Scale().y, 1);
}

}  // namespace
}  // namespace lorimend
