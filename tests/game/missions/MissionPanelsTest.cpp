/*
 * Tests the mission start and complete pop-ups on plain templates built in code, along with the
 * helpers that work out the percent text, marker positions and fill colours. A pop-up test shows a
 * panel through the UIManager, calls Setup, steps frames until it has settled, taps a button,
 * steps again and then reads visibility, balance or pause requests. Ad tests run the ads module
 * over a sandbox network, where the time stepped before the ad is closed decides whether it pays.
 */
#include "engine/motion/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/Shapes.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/particles/MissionPanelAmbientFx.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionFillColors.h"
#include "game/missions/MissionFixture.h"
#include "game/missions/MissionGoalMarkers.h"
#include "game/missions/MissionPanelBar.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/PlainPanels.h"
#include "game/state/GameManager.h"
#include "game/state/GamePause.h"
#include "services/bootstrap/TarsidoGame.h"
#include "testing/SandboxAdsModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace lorimend::testing {
namespace {

constexpr Vec2 SCREEN{1080, 1920};
// Long enough for a pop-up to finish opening or closing before its state is read or its buttons
// are tapped.
constexpr double SETTLE_SECONDS = 2;
// Enough to load an ad or to bring one on screen, but too short to count as having watched it.
constexpr double AD_START_SECONDS = SandboxAdsModule::LOAD_SECONDS;
constexpr double AD_WATCHED_SECONDS = 3.5;

// The fill doubles as the root of the goal markers on the start panel, so a marker's anchor is a
// fraction of this track.
Image& PlainFill(Node& parent) {
  Node& node = parent.AddChild("track");
  node.Place({0.5f, 0.5f}, {800, 24}, {0, -500});
  auto& fill = node.Add<Image>();
  fill.SetType(Image::Type::Filled);
  return fill;
}

MissionGoalMarkers::MarkerTemplate PlainMarker() {
  return [](Node& root) -> Node& { return root.AddChild("marker"); };
}

// PlainRoot hands back the panel's root through its last argument, and the remaining nodes are
// hung below it and wired to the panel by hand.
Node& PlainStart(Node& container) {
  Node* root = nullptr;
  auto& panel = PlainRoot<MissionStartPanel>(container, "MissionStartPanel", root);
  panel.titleText = &PlainLabel(*root, "titleText");
  panel.missionNameText = &PlainLabel(*root, "missionNameText");
  Node& poster = root->AddChild("posterImage");
  panel.posterImage = &poster.Add<Image>();
  // An authored sprite is needed so that falling back to it can be told from showing nothing.
  panel.posterImage->SetSprite(Shapes::Circle(64, 1));
  panel.progressFill = &PlainFill(*root);
  panel.milestonesRoot = &panel.progressFill->GetNode();
  panel.milestoneTemplate = PlainMarker();
  panel.percentText = &PlainLabel(*root, "percentText");
  panel.startButton = &PlainButton(*root, "startButton", -300);
  return *root;
}

Node& PlainComplete(Node& container) {
  Node* root = nullptr;
  auto& panel = PlainRoot<MissionCompletePanel>(container, "MissionCompletePanel", root);
  panel.subtitleText = &PlainLabel(*root, "subtitleText");
  panel.progressFill = &PlainFill(*root);
  panel.percentText = &PlainLabel(*root, "percentText");
  panel.rewardAmountText = &PlainLabel(*root, "rewardAmountText");
  // The hint and the button share this parent, so hiding the offer hides both and no hint is left
  // without its button.
  Node& offer = root->AddChild("rvOffer");
  offer.Stretch();
  PlainLabel(offer, "rvHint").SetText("Watch an ad to double it");
  panel.rvOffer = &offer;
  panel.rvButton = &PlainButton(offer, "rvButton", 300);
  panel.rvAmountText = &PlainLabel(panel.rvButton->GetNode(), "rvAmountText");
  panel.claimButton = &PlainButton(*root, "claimButton", -300);
  return *root;
}

Node& GetNode(MissionPopUp& panel, std::string_view path) {
  Node* node = panel.GetNode().FindChildPath(path);
  EXPECT_TRUE(node) << path;
  return *node;
}

class MissionPanelsTest : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    SceneManager::Get().SetScreenSize(SCREEN);
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    ui = &AddPanelManager(canvas, {PanelTemplate::Of<MissionStartPanel>(PlainStart),
                                   PanelTemplate::Of<MissionCompletePanel>(PlainComplete)});
  }
  void TearDown() override {
    // Runs after every test here, also those that never started ads, and before the base fixture
    // takes the scene down.
    services::TarsidoSDK::Shutdown();
    MissionFixture::TearDown();
  }

  // The game's ads module over the sandbox's ad network, started and holding a rewarded ad.
  void StartAds() { ads.Start(frames, {.rewarded = true}, SandboxFirstAd::Rewarded); }

  void Tap(const Button* button) {
    // A null button fails the test and skips the tap, but only this helper returns; the test body
    // goes on.
    ASSERT_TRUE(button);
    TapButton(frames, *button);
  }

  // The amount shown and doubled comes from the gems argument, not from the sum of the tiers, so a
  // test can choose 0, 5 or 15 freely. Setup follows ShowPanel because the panel has to exist
  // first.
  MissionCompletePanel& ShowComplete(int gems) {
    auto* panel = ui->ShowPanel<MissionCompletePanel>();
    panel->Setup("The green seal", 60, gems, tiers);
    frames.StepSeconds(SETTLE_SECONDS);
    return *panel;
  }

  std::vector<MissionRewardTier> tiers{{.goalPercent = 25, .gems = 5, .stats = {}},
                                       {.goalPercent = 50, .gems = 10, .stats = {}},
                                       {.goalPercent = 100, .gems = 20, .stats = {}}};
  UIManager* ui = nullptr;
  SandboxAdsModule ads;
};

TEST(MissionPanelBar, ShowsTheClampedPercentRoundedHalfToEven) {
  struct Case {
    float percent;
    const char* text;
  };
  // Ties go to the even number: 12.5 becomes 12 and 13.5 becomes 14. Values outside 0 to 100 are
  // clamped.
  for (auto [percent, text] : {Case{-5, "0%"}, {150, "100%"}, {12.5f, "12%"}, {13.5f, "14%"}, {60, "60%"}}) {
    EXPECT_EQ(MissionPanelBar::PercentText(percent), text) << percent;
  }
}

TEST(MissionGoalMarkers, SitAtTheirGoalWithinTheBar) {
  struct Case {
    float goal;
    float at;
  };
  // The goal becomes a fraction of the bar, so 25 sits at 0.25, and goals beyond either end stay
  // on the edge.
  for (auto [goal, at] : {Case{120, 1}, {-10, 0}, {25, 0.25f}}) EXPECT_EQ(MissionGoalMarkers::Fraction(goal), at);
}

TEST(MissionFillColors, PickTheColourOfTheTiersReached) {
  const std::vector<MissionRewardTier> goals{{.goalPercent = 25, .gems = 0, .stats = {}},
                                             {.goalPercent = 50, .gems = 0, .stats = {}},
                                             {.goalPercent = 100, .gems = 0, .stats = {}}};
  struct Case {
    size_t colours;
    float percent;
    std::optional<size_t> index;
  };
  // The index is the number of goals reached, capped at the last colour. 60 passes 25 and 50,
  // giving 2 of four colours but 1 when there are only two. Having no colours gives no index at
  // all.
  for (auto [colours, percent, index] : {Case{4, 60, 2}, {2, 60, 1}, {5, 100, 3}, {5, 10, 0}, {0, 60, std::nullopt}}) {
    EXPECT_EQ(MissionFillColors::IndexFor(colours, goals, percent), index) << colours << " at " << percent;
  }
  // Without goals nothing can be reached, so the first colour is used.
  EXPECT_EQ(MissionFillColors::IndexFor(4, {}, 60), 0u);
}

TEST_F(MissionPanelsTest, TheStartPanelNamesTheMissionAndMarksItsGoals) {
  auto* panel = ui->ShowPanel<MissionStartPanel>();
  // The id is trimmed before it goes into the title, and an empty name becomes "New Mission".
  panel->Setup("  7 ", "", 12.5f, nullptr, tiers);
  EXPECT_EQ(panel->titleText->Text(), "Mission 7");
  EXPECT_EQ(panel->missionNameText->Text(), "New Mission");
  EXPECT_EQ(panel->percentText->Text(), "12%");
  EXPECT_FLOAT_EQ(panel->progressFill->FillAmount(), 0.125f);
  ASSERT_EQ(panel->Milestones().size(), 3u);
  // The second goal, 50, anchors its marker halfway along the track.
  EXPECT_EQ(panel->Milestones()[1]->AnchorMin(), Vec2(0.5f, 0.5f));
  // A given name is shown in capitals, and the empty tier list must remove the three markers of
  // the Setup before.
  panel->Setup("7", "The green seal", 40, nullptr, {});
  EXPECT_EQ(panel->missionNameText->Text(), "THE GREEN SEAL");
  EXPECT_TRUE(panel->Milestones().empty());
}

TEST_F(MissionPanelsTest, AMissionWithoutAnIconShowsTheAuthoredPoster) {
  auto* panel = ui->ShowPanel<MissionStartPanel>();
  // Read before the first Setup, which replaces the sprite on the image. A null icon later has to
  // bring this one back, not leave the icon of the mission before.
  const std::shared_ptr<Sprite> authored = panel->posterImage->GetSprite();
  const std::shared_ptr<Sprite> icon = Shapes::Circle(32, 1);
  panel->Setup("1", "First", 0, icon, tiers);
  EXPECT_EQ(panel->posterImage->GetSprite(), icon);
  panel->Setup("2", "Second", 0, nullptr, tiers);
  EXPECT_EQ(panel->posterImage->GetSprite(), authored);
}

TEST_F(MissionPanelsTest, TheStartButtonClosesThePanel) {
  auto* panel = ui->ShowPanel<MissionStartPanel>();
  panel->Setup("1", "First", 0, nullptr, tiers);
  frames.StepSeconds(SETTLE_SECONDS);
  Tap(panel->startButton.Get());
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(MissionPanelsTest, WithoutDiamondsTheDoubleIsHiddenAndClosesWithoutAnAd) {
  StartAds();
  MissionCompletePanel& panel = ShowComplete(0);
  EXPECT_FALSE(panel.rvButton->GetNode().ActiveInHierarchy());
  EXPECT_FALSE(GetNode(panel, "rvOffer/rvHint").ActiveInHierarchy()) << "a hint without its button";
  // The hidden button cannot be tapped, so its handler is run directly. With nothing to double it
  // just closes the panel, and the missing close button shows that no ad was opened.
  static_cast<void>(panel.Run(panel.OnRvDouble()));
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_FALSE(Button::Find("adCloseButton"));
}

TEST_F(MissionPanelsTest, ADoubleTapOnTheDoublePaysItOnce) {
  StartAds();
  MissionCompletePanel& panel = ShowComplete(15);
  EXPECT_EQ(panel.rewardAmountText->Text(), "15");
  // The button names the doubled total, 15 + 15, while the ad itself adds only the extra 15.
  EXPECT_EQ(panel.rvAmountText->Text(), "GET 30");
  const float before = Diamonds();
  Tap(panel.rvButton.Get());
  EXPECT_TRUE(panel.RvPending());
  // The second tap lands while the first request is pending and must not start another payout.
  Tap(panel.rvButton.Get());
  frames.StepSeconds(AD_WATCHED_SECONDS);
  Button* close = Button::Find("adCloseButton");
  ASSERT_TRUE(close) << "no ad on screen";
  Tap(close);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(Diamonds() - before, 15);
  EXPECT_TRUE(panel.RvConsumed());
  EXPECT_FALSE(panel.IsVisible());

  // The next mission's pop-up offers its own double again.
  MissionCompletePanel& again = ShowComplete(5);
  // Setup for a new mission has to clear the spent state, or the offer would stay away after its
  // first use.
  EXPECT_FALSE(again.RvConsumed());
  EXPECT_TRUE(again.rvButton->GetNode().ActiveInHierarchy());
  EXPECT_TRUE(GetNode(again, "rvOffer/rvHint").ActiveInHierarchy());
}

// The ad's end decides: watched to the end pays on the way out, closed early pays nothing; both close the pop-up.
TEST_F(MissionPanelsTest, TheDoubleClosesThePanelAndPaysOnlyAWatchedAd) {
  struct Case {
    double watched;
    float paid;
  };
  StartAds();
  for (auto [watched, paid] : {Case{AD_WATCHED_SECONDS, 15}, {AD_START_SECONDS, 0}}) {
    // The round before used up its ad, so another is requested and given time to load. The result
    // is ignored because the wait covers it.
    static_cast<void>(services::TarsidoGame::Ads::LoadRewardedAsync());
    frames.StepSeconds(AD_START_SECONDS);
    MissionCompletePanel& panel = ShowComplete(15);
    const float before = Diamonds();
    Tap(panel.rvButton.Get());
    // 3.5 s counts as watched and pays the extra 15; the shorter time only gets the ad on screen
    // and pays nothing.
    frames.StepSeconds(watched);
    Tap(Button::Find("adCloseButton"));
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(Diamonds() - before, paid) << watched;
    EXPECT_EQ(panel.RvConsumed(), paid > 0) << watched;
    EXPECT_FALSE(panel.IsVisible()) << watched;
  }
}

TEST_F(MissionPanelsTest, WithNoAdReadyTheDoubleWaitsAndTheClaimStillCloses) {
  // StartAds is not called here, so no ad can be ready.
  MissionCompletePanel& panel = ShowComplete(15);
  const float before = Diamonds();
  Tap(panel.rvButton.Get());
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(panel.IsVisible());
  // The pending state has to end by itself, or the button would stay dead for another try.
  EXPECT_FALSE(panel.RvPending());
  Tap(panel.rvButton.Get());
  EXPECT_TRUE(panel.IsVisible());
  Tap(panel.claimButton.Get());
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(panel.IsVisible());
  // Claiming pays nothing here, as the panel only displays the amount it was given.
  EXPECT_EQ(Diamonds(), before);
}

// An ad still on screen when the next mission's pop-up opens: the new double is offered, and the old ad, once
// watched, pays what it was shown for without closing or spending the new offer.
TEST_F(MissionPanelsTest, AnAdThatOutlivesItsMissionLeavesTheNextDoubleOffered) {
  StartAds();
  MissionCompletePanel& panel = ShowComplete(15);
  const float before = Diamonds();
  Tap(panel.rvButton.Get());
  ASSERT_TRUE(panel.RvPending());
  // The old ad keeps running while this pop-up opens and settles; the pending state belongs to the
  // mission before and must not carry over.
  MissionCompletePanel& next = ShowComplete(5);
  EXPECT_FALSE(next.RvPending());
  frames.StepSeconds(AD_WATCHED_SECONDS);
  Tap(Button::Find("adCloseButton"));
  frames.StepSeconds(SETTLE_SECONDS);
  // 15 is what the old ad was shown for; the new mission's 5 plays no part in it.
  EXPECT_EQ(Diamonds() - before, 15);
  EXPECT_TRUE(next.IsVisible());
  EXPECT_FALSE(next.RvConsumed());
}

// Each pop-up holds one pause request while it shows, however often it opens and closes.
TEST_F(MissionPanelsTest, APopUpPausesTheGameOnceWhileItShows) {
  SceneManager::Get().Active()->Root().AddChild("Game").Add<GameManager>();
  // The second round shows that requests do not pile up: one left behind by the first would make
  // the count 2.
  for (int round = 0; round < 2; ++round) {
    auto* start = ui->ShowPanel<MissionStartPanel>();
    start->Setup("1", "First", 0, nullptr, tiers);
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(GamePause::Requests(), 1) << round;
    Tap(start->startButton.Get());
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(GamePause::Requests(), 0) << round;
    MissionCompletePanel& complete = ShowComplete(5);
    EXPECT_EQ(GamePause::Requests(), 1) << round;
    Tap(complete.claimButton.Get());
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(GamePause::Requests(), 0) << round;
  }
}

TEST_F(MissionPanelsTest, EachPopUpHoldsTheAmbienceWhileItShows) {
  // Kept inactive until the effect template and the offscreen layer are assigned, and activated
  // after that.
  Node& fx = SceneManager::Get().Active()->Root().AddChild("fx", false);
  fx.Add<Canvas>();
  Node& effect = fx.AddChild("motes", false);
  ParticleSettings glow;
  glow.playOnEnable = false;
  effect.AddChild("glow").Add<ParticleSystem>(glow);
  auto& ambience = fx.Add<MissionPanelAmbientFx>();
  ambience.effectTemplate = effect;
  ambience.screenFxCamera = fx.Add<OffscreenLayer>();
  fx.SetActive(true);

  auto* start = ui->ShowPanel<MissionStartPanel>();
  start->Setup("1", "First", 0, nullptr, tiers);
  frames.StepSeconds(SETTLE_SECONDS);
  // The owner is the node of the panel on show, so the ambience passes from the start pop-up to
  // the complete one. In between, closing the first must remove the spawned effect.
  EXPECT_EQ(ambience.OwnerPanel(), &start->GetNode());
  ASSERT_TRUE(ambience.Spawned());
  EXPECT_TRUE(ambience.Spawned()->ActiveInHierarchy());
  Tap(start->startButton.Get());
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(ambience.Spawned());

  MissionCompletePanel& complete = ShowComplete(5);
  EXPECT_EQ(ambience.OwnerPanel(), &complete.GetNode());
  Tap(complete.claimButton.Get());
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_FALSE(ambience.Spawned());
}

TEST_F(MissionPanelsTest, AMalformedTranslationShowsAsWritten) {
  Node& holder = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.commonLocalization.emplace();
  holder.SetActive(true);
  // The first text has an unclosed brace and the second asks for an argument {1} where only {0} is
  // supplied. Neither can be formatted, so the label shows the translation unchanged and the
  // pop-up still opens.
  loc.ApplyCommonLocalization({{.key = "GET {0}", .translations = {{LanguageCode::EN_US, "GET {"}}},
                               {.key = "Mission {0}", .translations = {{LanguageCode::EN_US, "Mission {1}"}}}});
  MissionCompletePanel& panel = ShowComplete(15);
  EXPECT_EQ(panel.rvAmountText->Text(), "GET {");
  auto* start = ui->ShowPanel<MissionStartPanel>();
  start->Setup("7", "Name", 0, nullptr, tiers);
  EXPECT_EQ(start->titleText->Text(), "Mission {1}");
}

}  // namespace
}  // namespace lorimend::testing
