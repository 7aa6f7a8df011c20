/*
 * Covers the registry that links a scene's widgets: which instance stays when scenes change, how
 * its references are filled again, how displays are looked up and how the feedback sweep is spaced
 * in time. Widgets are added under the active scene's root and go with that scene, while the first
 * registry stays and takes over the references of later ones. The sweep tests read their timing
 * from a widget that records when it was played.
 */
#include "game/playback/EpisodeScriptRegistry.h"

#include "engine/core/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/playback/FeedbackPreviewTarget.h"
#include "game/stats/DialogueVariableDisplay.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

// A widget that offers a feedback preview, as the currency counter does; it notes what it was asked to play.
class PreviewingWidget final : public Component, public FeedbackPreviewTarget {
 public:
  // Stores the clock's time along with the signed amount, so a test can check when a sweep reached
  // the widget as well as what it sent.
  void PreviewFeedback(float signedDelta) override { played.emplace_back(Clock::Get().RealSeconds(), signedDelta); }
  std::vector<std::pair<double, float>> played;
};

class EpisodeScriptRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both scenes are built empty; a test adds what it needs after the load.
    SceneManager::Get().Register("first", [](Scene&) {});
    SceneManager::Get().Register("second", [](Scene&) {});
    SceneManager::Get().LoadNow("first");
  }
  // A registry outlives an ordinary scene load, so everything is unloaded here to keep it from
  // still being the instance when the next test adds its own.
  void TearDown() override { SceneManager::Get().UnloadAll(); }
  static Node& Root() { return SceneManager::Get().Active()->Root(); }
  static EpisodeScriptRegistry& AddRegistry() { return Root().AddChild("REGISTRY").Add<EpisodeScriptRegistry>(); }

  testing::SteppedFrames frames;
};

TEST_F(EpisodeScriptRegistryTest, TheFirstRegistryWinsAndOutlivesItsScene) {
  EpisodeScriptRegistry& first = AddRegistry();
  EXPECT_EQ(EpisodeScriptRegistry::Instance(), &first);

  SceneManager::Get().LoadNow("second");
  ASSERT_EQ(EpisodeScriptRegistry::Instance(), &first);
  auto& manager = Root().AddChild("EmotionFX").Add<EmotionFXManager>();
  EpisodeScriptRegistry& later = AddRegistry();
  later.emotionFXManager = manager;
  // Taken while the later registry still exists. After the step only this reference may be asked
  // about the node, since the component itself is gone.
  Ref<Node> laterNode(later.GetNode());
  frames.Step();
  EXPECT_FALSE(laterNode);
  EXPECT_EQ(EpisodeScriptRegistry::Instance(), &first);
}

TEST_F(EpisodeScriptRegistryTest, ALaterRegistryRefillsWhatTheFirstLostWithItsScene) {
  EpisodeScriptRegistry& first = AddRegistry();
  first.emotionFXManager = Root().AddChild("EmotionFX").Add<EmotionFXManager>();
  SceneManager::Get().LoadNow("second");
  // The manager went with the first scene, so the surviving registry's reference reads as empty
  // instead of dangling.
  EXPECT_FALSE(first.emotionFXManager);

  auto& manager = Root().AddChild("EmotionFX", false).Add<EmotionFXManager>();
  // Created inactive so that the manager can be assigned before the registry wakes. On an active
  // node it would wake inside Add, with nothing yet to hand over.
  Node& laterNode = Root().AddChild("REGISTRY", false);
  laterNode.Add<EpisodeScriptRegistry>().emotionFXManager = manager;
  laterNode.SetActive(true);
  // Checked before any frame is stepped: the hand-over happens during activation itself.
  EXPECT_EQ(first.emotionFXManager.Get(), &manager);
  frames.Step();
}

// A reload of the game scene, as the developer panel's resets do: the kept registry finds the new scene's widgets,
// the ones it looked up itself included, and none of the old scene's.
TEST_F(EpisodeScriptRegistryTest, AfterASceneReloadTheKeptRegistryReachesTheNewScenesWidgets) {
  SceneManager::Get().Register("game", [](Scene& scene) {
    // This node stays inactive, so the searches below pass true to include inactive nodes.
    Node& widgets = scene.Root().AddChild("widgets", false);
    widgets.AddChild("diamonds").Add<CurrencyDisplayUI>().currencyType = CurrencyType::Diamond;
    auto& manager = widgets.AddChild("EmotionFX").Add<EmotionFXManager>();
    Node& registryNode = scene.Root().AddChild("REGISTRY", false);
    registryNode.Add<EpisodeScriptRegistry>().emotionFXManager = manager;
    registryNode.SetActive(true);
  });
  // The first load creates the registry that is kept; the second is the reload, which brings a
  // registry of its own with new widgets.
  for (int load = 0; load < 2; ++load) {
    SceneManager::Get().LoadNow("game");
    EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    registry->ResolveOptionalDisplays();
    Node& root = SceneManager::Get().Active()->Root();
    // The expected widgets are searched for under the new scene's root, so a reference left over
    // from the old scene cannot match.
    EXPECT_EQ(registry->emotionFXManager.Get(), root.FindInChildren<EmotionFXManager>(true)) << load;
    EXPECT_EQ(registry->DiamondCurrencyDisplay.Get(), root.FindInChildren<CurrencyDisplayUI>(true)) << load;
    frames.Step();
  }
}

TEST_F(EpisodeScriptRegistryTest, VariableDisplaysAreFoundByExactId) {
  EpisodeScriptRegistry& registry = AddRegistry();
  auto& power = Root().AddChild("power").Add<DialogueVariableDisplay>();
  auto& cash = Root().AddChild("cash").Add<DialogueVariableDisplay>();
  registry.PowerDisplay = power;
  registry.CashCurrencyDisplay = cash;
  struct Case {
    std::string id;
    DialogueVariableDisplay* expected;
  };
  // The match is case-sensitive, so "power" finds nothing. "CASH" finds nothing either, although a
  // cash display is linked: this lookup does not reach that slot. "HEAT" has no display linked,
  // and an empty id must not match a display whose id was left unset.
  for (const auto& [id, expected] :
       {Case{"POWER", &power}, {"power", nullptr}, {"HEAT", nullptr}, {"CASH", nullptr}, {"", nullptr}}) {
    EXPECT_EQ(registry.GetVariableDisplay(id), expected) << id;
  }
}

TEST_F(EpisodeScriptRegistryTest, OptionalDisplaysAreFoundInTheScenesInactiveOnesIncluded) {
  EpisodeScriptRegistry& registry = AddRegistry();
  Node& hidden = Root().AddChild("hidden", false);
  // The ticket counter is a currency counter too, and comes first as in the top bar.
  hidden.AddChild("tickets").Add<TicketDisplayUI>();
  auto& diamonds = hidden.AddChild("diamonds").Add<CurrencyDisplayUI>();
  diamonds.currencyType = CurrencyType::Diamond;
  // Added before the right one, so a search that ignored case would stop here and link the wrong
  // display.
  auto& lowerCash = hidden.AddChild("lower").Add<DialogueVariableDisplay>();
  lowerCash.id = "cash";
  auto& cash = hidden.AddChild("cash").Add<DialogueVariableDisplay>();
  cash.id = "CASH";
  registry.ResolveOptionalDisplays();
  EXPECT_EQ(registry.CashCurrencyDisplay.Get(), &cash);
  EXPECT_EQ(registry.DiamondCurrencyDisplay.Get(), &diamonds);
  EXPECT_EQ(registry.GetConfidenceTracker(), nullptr);
  // The two are the cash display and the diamond counter. Slots that stayed empty are not counted,
  // nor are the ticket counter and the lower-case display, which were never linked.
  EXPECT_EQ(registry.GetLinkedFeedbackTargets().size(), 2u);
}

// POWER without feedback, then the diamond counter: the pause between them shows in when the counter plays.
class EpisodeScriptRegistrySweepTest : public EpisodeScriptRegistryTest {
 protected:
  void SetUp() override {
    // Has to run first, because it loads the scene that the nodes below are added to.
    EpisodeScriptRegistryTest::SetUp();
    registry = &AddRegistry();
    registry->PowerDisplay = Root().AddChild("power").Add<DialogueVariableDisplay>();
    diamonds = &Root().AddChild("diamonds").Add<PreviewingWidget>();
    registry->DiamondCurrencyDisplay = *diamonds;
    start = Clock::Get().RealSeconds();
  }
  // The index must be below the number of recorded plays, so check the size with an ASSERT before
  // calling this.
  double PlayedAfter(size_t index) const { return diamonds->played[index].first - start; }

  EpisodeScriptRegistry* registry = nullptr;
  PreviewingWidget* diamonds = nullptr;
  double start = 0;
};

TEST_F(EpisodeScriptRegistrySweepTest, RisesThenFallsByAtLeastOne) {
  testing::LogCapture log;
  // Below the minimum of 1, so the sweep plays +1 and then -1 instead of half a unit.
  registry->debugValueFxSweepMagnitude = 0.5f;
  registry->DebugValueFxSweep();
  frames.StepSeconds(2);
  EXPECT_TRUE(log.Contains("[EpisodeScriptRegistry] Playing value feedback sweep across linked widgets."));
  ASSERT_EQ(diamonds->played.size(), 2u);
  EXPECT_EQ(diamonds->played[0].second, 1.f);
  EXPECT_EQ(diamonds->played[1].second, -1.f);
  constexpr double FRAME = testing::SteppedFrames::FRAME_SECONDS;
  EXPECT_NEAR(PlayedAfter(0), 0.18, FRAME);
  // The fall reaches the counter at 1.06 seconds: 0.18 for POWER's turn in the rise, 0.7 between
  // the passes and 0.18 for POWER again. Each of the three waits can end up to a frame late, hence
  // the wider tolerance.
  EXPECT_NEAR(PlayedAfter(1), 0.18 + 0.7 + 0.18, 3 * FRAME);
}

TEST_F(EpisodeScriptRegistrySweepTest, AStepDelayOfZeroPlaysEveryWidgetAtOnce) {
  registry->debugValueFxSweepStepDelay = 0;
  // No frame is stepped after this, so the recorded time must equal the start exactly: without a
  // delay the sweep finishes inside the call. The amount of -3 arrives unchanged.
  std::ignore = registry->Run(registry->PlayLinkedValueFeedbackSweep(-3));
  ASSERT_EQ(diamonds->played.size(), 1u);
  EXPECT_EQ(diamonds->played[0], std::make_pair(start, -3.f));
}

TEST_F(EpisodeScriptRegistrySweepTest, ANewSweepStopsTheRunningOne) {
  registry->DebugValueFxSweep();
  // By now the counter has played the first rise, due at 0.18 seconds, but not the fall, due at
  // 1.06.
  frames.StepSeconds(0.5);
  registry->DebugValueFxSweep();
  frames.StepSeconds(3);
  // One play from the stopped sweep and two from the new one. Had the first gone on, its fall
  // would make four.
  EXPECT_EQ(diamonds->played.size(), 3u);
}

TEST_F(EpisodeScriptRegistryTest, AWidgetWithoutAPreviewIsSkipped) {
  auto& plain = Root().AddChild("plain").Add<DialogueVariableDisplay>();
  // The display does not implement the preview interface, so the call has to return without doing
  // anything; the second call shows that a widget which does is still played.
  EpisodeScriptRegistry::TryPreviewFeedback(plain, 2);
  auto& previewing = Root().AddChild("previewing").Add<PreviewingWidget>();
  EpisodeScriptRegistry::TryPreviewFeedback(previewing, 2);
  EXPECT_EQ(previewing.played.size(), 1u);
}

}  // namespace
}  // namespace lorimend
