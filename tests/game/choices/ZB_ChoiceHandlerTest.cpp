#include "ChoiceScene.h"

#include "engine/core/Log.h"
#include "engine/motion/ParticleSystem.h"
#include "game/effects/particles/ChoiceClickFxSpawner.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "testing/LogCapture.h"
#include "testing/SandboxAdsModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

using Picks = std::vector<std::string>;

constexpr double AD_START_SECONDS = SandboxAdsModule::LOAD_SECONDS;
constexpr double AD_WATCHED_SECONDS = 3.5;
constexpr double AD_CLOSED_EARLY_SECONDS = 1;

class ChoiceHandlerTest : public ChoiceScene {
 protected:
  // The game's ads module over the sandbox's ad network, started and holding a rewarded ad.
  void StartAds() { ads.Start(frames, {.rewarded = true}, SandboxFirstAd::Rewarded); }
  void CloseAd() { CloseSandboxAd(frames); }
  static bool AdOnScreen() { return SandboxAdOnScreen(); }

  // Back to the start values, which the save now holds.
  void ResetStats() {
    for (auto [name, start] : {std::pair{"HEAT", 3}, {"TRUST", 5}}) variables->Add(name, start - variables->Get(name));
  }

  SandboxAdsModule ads;
};

TEST_F(ChoiceHandlerTest, APriceIsSettledInItsFixedOrderAndARefusalKeepsTheChoiceOpen) {
  struct Case {
    const char* name;
    ChoiceOption option;
    float diamonds;
    bool picked;
    float diamondsAfter;
    int heatAfter, trustAfter;
    // What a refusal names.
    const char* refusal = "";
  };
  // HEAT starts at 3, TRUST at 5.
  const std::vector<Case> cases{
      {"free", Option("Priced"), 10, true, 10, 3, 5},
      {"diamonds", Option("Priced", 4), 10, true, 6, 3, 5},
      {"too few diamonds", Option("Priced", 4), 3, false, 3, 3, 5, "Not enough diamonds"},
      {"diamonds are tested before stats", Option("Priced", 4, {Cost("heat", 9)}), 3, false, 3, 3, 5,
       "Not enough diamonds"},
      {"stats deducted, then diamonds spent", Option("Priced", 4, {Cost("heat", 2)}), 10, true, 6, 1, 5},
      {"a short stat charges nothing", Option("Priced", 4, {Cost("heat", 9)}), 10, false, 10, 3, 5},
      {"a second short stat leaves the first", Option("Priced", 0, {Cost("trust", 2), Cost("heat", 4)}), 10, false, 10,
       3, 5},
      {"2.5 takes 2", Option("Priced", 0, {Cost("heat", 2.5f)}), 10, true, 10, 1, 5},
      {"0.5 takes nothing", Option("Priced", 0, {Cost("heat", 0.5f)}), 10, true, 10, 3, 5},
      {"3.5 needs 4", Option("Priced", 0, {Cost("heat", 3.5f)}), 10, false, 10, 3, 5,
       "Not enough HEAT for this option (3 of 4)"},
      {"gains and strangers cost nothing", Option("Priced", 0, {Cost("heat", -2), Cost("nobody", 7)}), 10, true, 10, 3,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler->HardClear();
    Currency().SetCurrency(CurrencyType::Diamond, c.diamonds);
    ResetStats();
    // Each case is a chapter of its own, in which nothing was paid for yet.
    variables->ClearAppliedClips();
    picks.clear();
    ShowAndSettle(Choice("choice", {c.option, Option("Other")}));
    LogCapture log;
    TapOption(0);
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(Diamonds(), c.diamondsAfter);
    EXPECT_EQ(variables->Get("HEAT"), c.heatAfter);
    EXPECT_EQ(variables->Get("TRUST"), c.trustAfter);
    if (c.picked) {
      EXPECT_EQ(picks, Picks{"Priced"});
      // A diamond price is reported with what is left after it.
      EXPECT_EQ(log.Contains("gem_spent"), c.option.gems > 0);
      if (c.option.gems > 0) {
        EXPECT_TRUE(log.Contains("gem_spent source=premium_choice -" + std::to_string(c.option.gems) +
                                 " balance=" + std::to_string(static_cast<int>(c.diamondsAfter))));
      }
      continue;
    }
    // Nothing else is looked at once the price is refused, and the player can still pick another option.
    EXPECT_TRUE(log.Contains(c.refusal)) << c.refusal;
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::ranges::count_if(
                  lines, [](const std::string& line) { return line.find("Not enough") != std::string::npos; }),
              1);
    EXPECT_TRUE(picks.empty());
    TapOption(1);
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(picks, Picks{"Other"});
  }
}

// Paid once in a chapter, as its outcome is applied once: the choice back after a resume (a kill before the pick's
// scene was saved, say) takes nothing for the option again; the next chapter's choice takes its price.
TEST_F(ChoiceHandlerTest, AnOptionPaidForTakesNoPriceAgainInTheSameChapter) {
  Currency().SetCurrency(CurrencyType::Diamond, 10);
  const StoryClip clip = Choice("choice", {Option("Priced", 4, {Cost("heat", 2)}), Option("Other")});
  struct Case {
    const char* name;
    bool nextChapter;
    float diamondsAfter;
    int heatAfter;
  };
  for (auto [name, nextChapter, diamondsAfter, heatAfter] :
       {Case{"first pick", false, 6, 1}, Case{"shown again", false, 6, 1}, Case{"next chapter", true, 2, 1}}) {
    SCOPED_TRACE(name);
    handler->HardClear();
    if (nextChapter) {
      variables->ClearAppliedClips();
      ResetStats();
    }
    picks.clear();
    ShowAndSettle(clip);
    TapOption(0);
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(picks, Picks{"Priced"});
    EXPECT_EQ(Diamonds(), diamondsAfter);
    EXPECT_EQ(variables->Get("HEAT"), heatAfter);
  }
}

TEST_F(ChoiceHandlerTest, ARewardedOptionNeedsOnlyAGrantedAd) {
  Currency().SetCurrency(CurrencyType::Diamond, 10);
  const StoryClip clip = Choice("choice", {Option("Watch", 4, {Cost("heat", 2)}, true), Option("Other")});

  // The button asks for the ad alone, not for the diamonds and the stat the option also carries.
  ShowAndSettle(clip);
  const auto& watch = *handler->SpawnedButtons()[0]->Get<ZB_ChoiceButton>();
  EXPECT_TRUE(watch.rvIcon->ActiveSelf());
  EXPECT_FALSE(watch.gemBadgeRoot->ActiveSelf());
  EXPECT_TRUE(watch.ActiveChips().empty());

  // No ad ready: nothing happens.
  TapOption(0);
  EXPECT_FALSE(AdOnScreen());

  StartAds();
  ShowAndSettle(clip);
  LogCapture log;
  // Closed early: no reward, and the choice is open again.
  TapOption(0);
  frames.StepSeconds(AD_CLOSED_EARLY_SECONDS);
  CloseAd();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty());
  EXPECT_FALSE(log.Contains("rv_watched"));

  // Watched: picked, and neither the diamonds nor the stat it also carries are taken.
  frames.StepSeconds(AD_START_SECONDS);
  TapOption(0);
  frames.StepSeconds(AD_WATCHED_SECONDS);
  CloseAd();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(picks, Picks{"Watch"});
  EXPECT_EQ(Diamonds(), 10);
  EXPECT_EQ(variables->Get("HEAT"), 3);
  EXPECT_TRUE(log.Contains("rv_watched"));
  EXPECT_TRUE(log.Contains("type=rv"));
}

TEST_F(ChoiceHandlerTest, ARewardEarnedAfterItsChoiceWentUnlocksThatOptionWhenTheChoiceReturns) {
  StartAds();
  const StoryClip clip = Choice("choice", {Option("Watch", 0, {}, true), Option("Other")});
  ShowAndSettle(clip);
  TapOption(0);
  // The chapter is wiped while the ad plays.
  handler->HardClear();
  frames.StepSeconds(AD_WATCHED_SECONDS);
  CloseAd();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty());

  // A clip of the same id in another chapter is not the choice that was paid for: it asks for its own ad.
  ChoiceStory::source = [this] { return ChoiceStory{CHAPTER + 1, chapter, 0, "Dock"}; };
  ShowAndSettle(clip);
  TapOption(0);
  EXPECT_TRUE(AdOnScreen());
  CloseAd();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty());

  // The same choice again: the earned unlock is honoured without a second ad.
  ChoiceStory::source = [this] { return ChoiceStory{CHAPTER, chapter, 0, "Dock"}; };
  frames.StepSeconds(AD_START_SECONDS);
  ShowAndSettle(clip);
  TapOption(0);
  EXPECT_FALSE(AdOnScreen());
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(picks, Picks{"Watch"});
}

TEST_F(ChoiceHandlerTest, AButtonLeftInTheChatAfterItsHandlerWentTakesATapQuietly) {
  for (const bool withIcons : {false, true}) {
    SCOPED_TRACE(withIcons ? "icon panel" : "classic buttons");
    ShowAndSettle(Choice("choice", {Option("a"), Option("b")}, withIcons));
    const Node* left = handler->SpawnedButtons().front();
    const Vec2 centre = left->WorldRect().Center();
    handler->GetNode().Destroy();
    frames.Step(2);
    ASSERT_GT(column->ChildCount(), 0U);
    PointerInput::Tap({centre.x, SCREEN.y - centre.y});
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_TRUE(picks.empty());

    Node& node = SceneManager::Get().Active()->Root().AddChild("choiceHandler", false);
    handler = &node.Add<ZB_ChoiceHandler>();
    handler->choiceParent = *column;
    handler->choiceTemplate = PlainButton;
    handler->choiceWithIconTemplate = PlainPanel;
    node.SetActive(true);
    for (size_t index = column->ChildCount(); index-- > 0;) column->Child(index).Destroy();
    frames.Step(2);
  }
}

TEST_F(ChoiceHandlerTest, APickIsReportedOnlyWhenItsExitHasPlayedAndAClearDuringItReportsNothing) {
  constexpr double EARLY_SECONDS = 0.1;
  struct Case {
    const char* name;
    bool withIcons;
    double exitSeconds;
  };
  for (auto [name, withIcons, exitSeconds] : {Case{"classic", false, 1.36}, {"icons", true, 0.62}}) {
    SCOPED_TRACE(name);
    picks.clear();
    ShowAndSettle(Choice("choice", {Option("a"), Option("b")}, withIcons));
    TapOption(0);
    frames.StepSeconds(exitSeconds - EARLY_SECONDS);
    EXPECT_TRUE(picks.empty());
    frames.StepSeconds(2 * EARLY_SECONDS);
    EXPECT_EQ(picks, Picks{"a"});

    picks.clear();
    ShowAndSettle(Choice("again", {Option("a"), Option("b")}, withIcons));
    TapOption(1);
    frames.StepSeconds(exitSeconds / 2);
    handler->HardClear();
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_TRUE(picks.empty());
  }
}

// The pick's squash is the handler's alone: the press effect's pop, which would stretch the button the other way,
// stops at the click.
TEST_F(ChoiceHandlerTest, APickedButtonSquashesWithoutThePressEffectsPop) {
  handler->choiceTemplate = [](Node& parent) -> ZB_ChoiceButton& {
    ZB_ChoiceButton& choice = PlainButton(parent);
    choice.GetNode().Add<BtnClickEffect>();
    return choice;
  };
  ShowAndSettle(Choice("choice", {Option("a"), Option("b")}));
  Node& picked = *handler->SpawnedButtons()[0];
  TapOption(0);
  EXPECT_FALSE(picked.Get<BtnClickEffect>()->IsAnimating());
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_GE(picked.Scale().x, 1);
    EXPECT_LE(picked.Scale().y, 1);
    frames.Step();
  }
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(picks, Picks{"a"});
}

TEST_F(ChoiceHandlerTest, WithoutAnIconTemplateAnIllustratedChoiceShowsAsClassicButtons) {
  handler->choiceWithIconTemplate = nullptr;
  LogCapture log;
  ShowAndSettle(Choice("icons", {Option("a"), Option("b")}, true));
  EXPECT_TRUE(log.Contains("No icon-layout template is assigned to the choice handler"));
  EXPECT_EQ(handler->IconPanel(), nullptr);
  ASSERT_EQ(handler->SpawnedButtons().size(), 2U);
  TapOption(1);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(picks, Picks{"b"});
}

TEST_F(ChoiceHandlerTest, AChoiceWithoutOptionsLetsTheStoryGoOn) {
  LogCapture log;
  const StoryClip& empty = clips.emplace_back(Choice("empty", {}));
  handler->Show(empty, [this](const ChoiceOption* option) { picks.push_back(option ? "some" : "none"); });
  EXPECT_TRUE(picks.empty());
  frames.Step();
  EXPECT_EQ(picks, Picks{"none"});
  EXPECT_TRUE(log.Contains("[Choice] The choice 'empty' cannot be shown"));
}

TEST_F(ChoiceHandlerTest, PicksAreReportedWithTheirNumberInTheChapterAndTheirKind) {
  Currency().SetCurrency(CurrencyType::Diamond, 10);
  struct Case {
    ChoiceOption option;
    const char* reported;
  };
  const std::vector<Case> cases{
      {Option("a"), "choice=1 opt=1 type=free"},
      {Option("b", 2), "choice=2 opt=1 type=premium"},
      // A positive cost counts as a stat price even when it names no variable of the chapter.
      {Option("c", 0, {Cost("nobody", 1)}), "choice=3 opt=1 type=stats"},
  };
  LogCapture log;
  for (const Case& c : cases) {
    handler->HardClear();
    ShowAndSettle(Choice("choice", {c.option, Option("Other")}));
    TapOption(0);
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_TRUE(log.Contains(c.reported)) << c.reported;
  }
  // A new chapter number restarts the count, and so does the chapter start.
  ChoiceStory::source = [this] { return ChoiceStory{CHAPTER + 1, chapter, 0, "Dock"}; };
  ShowAndSettle(Choice("choice", {Option("a"), Option("b")}));
  EXPECT_EQ(handler->CurrentChoiceIndex(), 1);
  ShowAndSettle(Choice("choice", {Option("a"), Option("b")}));
  EXPECT_EQ(handler->CurrentChoiceIndex(), 2);
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER + 1);
  ShowAndSettle(Choice("choice", {Option("a"), Option("b")}));
  TapOption(1);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(log.Contains("choice=1 opt=2 type=free"));
}

TEST_F(ChoiceHandlerTest, EveryButtonGetsTheReferenceBurstAndADiamondPricedOneAlsoItsOwnAtTheButton) {
  Currency().SetCurrency(CurrencyType::Diamond, 10);
  Node& fx = SceneManager::Get().Active()->Root().AddChild("fx");
  fx.Add<Canvas>();
  auto spawner = [&fx](const std::string& name, Vec2 at) -> ChoiceClickFxSpawner& {
    Node& effect = fx.AddChild(name, false);
    effect.Place({0, 0}, {0, 0}, at);
    ParticleSettings sparks;
    sparks.looping = false;
    sparks.playOnEnable = false;
    effect.AddChild("sparks").Add<ParticleSystem>(sparks);
    auto& burst = fx.AddChild(name + "Spawner").Add<ChoiceClickFxSpawner>();
    burst.effectTemplate = effect;
    return burst;
  };
  constexpr Vec2 REFERENCE{540, 400};
  handler->choiceClickFxSpawner = spawner("choiceFx", REFERENCE);
  handler->premiumChoiceClickFxSpawner = spawner("premiumFx", {0, 0});
  auto copies = [&fx](const std::string& name) {
    std::vector<const Node*> made;
    for (size_t index = 0; index < fx.ChildCount(); ++index) {
      const Node& child = fx.Child(index);
      if (child.Name() == name && child.ActiveSelf()) made.push_back(&child);
    }
    return made;
  };
  auto pivot = [](const Node& node) { return Apply(node.LocalToWorld(), {0, 0}); };

  const StoryClip& clip = clips.emplace_back(Choice("choice", {Option("free"), Option("priced", 2), Option("other")}));
  handler->Show(clip, [](const ChoiceOption*) {});
  // Every button has popped in; none of the bursts has gone back yet.
  frames.StepSeconds(1);
  std::vector<const Node*> reference = copies("choiceFx");
  ASSERT_EQ(reference.size(), 3U);
  for (const Node* burst : reference) EXPECT_EQ(pivot(*burst), REFERENCE);
  std::vector<const Node*> premium = copies("premiumFx");
  ASSERT_EQ(premium.size(), 1U);
  EXPECT_EQ(pivot(*premium[0]), pivot(*handler->SpawnedButtons()[1]));
  EXPECT_GT(premium[0]->SiblingIndex(), reference[1]->SiblingIndex()) << "the premium burst draws on top";
}

TEST_F(ChoiceHandlerTest, OnlyALandedChoiceTakesATapAndANewChoiceEndsTheOldOneUnpicked) {
  const StoryClip& clip = clips.emplace_back(Choice("choice", {Option("a"), Option("b"), Option("c")}));
  handler->Show(clip, [this](const ChoiceOption* option) { picks.push_back("first " + option->label); });
  frames.Step(3);
  TapOption(0);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty()) << "picked while coming in";

  TapOption(1);
  ASSERT_EQ(handler->SpawnedButtons().size(), 3U);
  // Mid-exit, the next choice comes.
  ShowAndSettle(Choice("next", {Option("d"), Option("e")}));
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty());
  TapOption(1);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(picks, Picks{"e"});
  // The pick stays in the chat as a record through later choices, until a clear.
  ShowAndSettle(Choice("later", {Option("f"), Option("g")}));
  EXPECT_EQ(column->FindAllInChildren<ZB_ChoiceButton>().size(), 3U);
  handler->HardClear();
  frames.Step();
  EXPECT_EQ(column->ChildCount(), 0U);
}

TEST_F(ChoiceHandlerTest, TwoIllustratedOptionsShowOnTheIconPanel) {
  LogCapture log;
  ShowAndSettle(Choice("icons", {Option("a"), Option("b"), Option("c")}, true));
  EXPECT_EQ(handler->IconPanel(), nullptr);
  EXPECT_EQ(handler->SpawnedButtons().size(), 3U);
  EXPECT_TRUE(log.Contains("the clip has 3 option(s); the icon layout supports exactly 2. Using the classic buttons."));

  ShowAndSettle(Choice("icons", {Option("a"), Option("b")}, true));
  ASSERT_NE(handler->IconPanel(), nullptr);
  TapOption(1);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(picks, Picks{"b"});
  EXPECT_TRUE(log.Contains("choice=2 opt=2 type=free"));
  // The panel with the pick stays until the next choice.
  EXPECT_EQ(column->FindAllInChildren<ZB_ChoiceIconPanel>().size(), 1U);
  ShowAndSettle(Choice("classic", {Option("c"), Option("d")}));
  frames.Step();
  EXPECT_TRUE(column->FindAllInChildren<ZB_ChoiceIconPanel>(true).empty());
}

}  // namespace
}  // namespace lorimend::testing
