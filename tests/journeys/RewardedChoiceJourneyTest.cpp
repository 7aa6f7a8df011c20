// An option paid by a rewarded video, through taps alone: the fixture's first chapter with the option that breaks the
// seal turned into a rewarded one without a diamond price. The button carries the rewarded-video marker; a tap opens
// the sandbox's ad screen, and only an ad watched to its reward commits the option, which then pays its stats and
// costs no diamonds. An ad closed early, or one not loaded yet, leaves the choice open at no cost.

#include "engine/core/DependencyResolver.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/choices/ZB_ChoiceButton.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "journeys/StoryJourney.h"
#include "journeys/VariantChapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend::testing {
namespace {

constexpr const char* RV_OPTION = "Break the seal";
constexpr std::array<const char*, 2> FREE_OPTIONS = {"Hand it over", "Keep it hidden"};
constexpr std::string_view AD_CLOSE = "adCloseButton";
constexpr std::string_view REWARD_EARNED = "Reward earned";
constexpr std::string_view GEM_PRICE = "gemCostText";
constexpr float STARTER_DIAMONDS = 10;
// The option's own stat changes: a point of courage and one of trust.
constexpr float OPTION_COURAGE = 1;
constexpr float OPTION_TRUST = 1;
// Within the sandbox's three seconds to the reward, and past them.
constexpr double CLOSED_EARLY_SECONDS = 1;
constexpr double AD_LIMIT_SECONDS = 10;
// The sandbox loads the next ad half a second after a close.
constexpr double RELOAD_SECONDS = 1;
constexpr double CHOICE_LIMIT_SECONDS = 120;
// Below this a graphic cannot be seen.
constexpr float VISIBLE_ALPHA = 0.01f;

class RewardedChoiceJourneyTest : public StoryJourney {
 protected:
  void SetUp() override {
    StoryJourney::SetUp();
    Json chapter = Json::parse(ChapterJson(1));
    Json& option = OptionOf(chapter, RV_OPTION);
    option["isRv"] = true;
    option.erase("gems");
    PublishChapter(1, chapter.dump(), 1);
    // The story's own taps never pick a free option.
    picks = {RV_OPTION};
    Launch();
    ASSERT_TRUE(PlayUntil([&] { return Find("", RV_OPTION).has_value(); }, CHOICE_LIMIT_SECONDS)) << DescribeScreen();
  }

  static ZB_ChoiceButton* ButtonOf(std::string_view text) {
    ZB_ChoiceHandler& handler = *DependencyResolver::Resolve<ZB_EpisodePlayer>()->choiceHandler;
    for (Node* node : handler.SpawnedButtons()) {
      auto* button = node->Get<ZB_ChoiceButton>();
      if (button && button->label && button->label->PlainText() == text) return button;
    }
    return nullptr;
  }

  // Where the option's rewarded-video marker is drawn, in window pixels as the screen reports them; none when it is
  // not drawn.
  static std::optional<Rect> RvMarkerOf(std::string_view option) {
    ZB_ChoiceButton* button = ButtonOf(option);
    if (!button || !button->rvIcon || !button->rvIcon->ActiveInHierarchy()) return std::nullopt;
    const Node& marker = *button->rvIcon;
    const auto* image = marker.Get<Image>();
    if (!image || !image->GetSprite() || CanvasGroup::EffectiveAlpha(marker) <= VISIBLE_ALPHA) return std::nullopt;
    const Rect world = marker.WorldRect();
    return Rect{world.x, SceneManager::Get().ScreenSize().y - world.y - world.height, world.width, world.height};
  }

  // The button's own item on the screen: the tappable one that holds the option's label.
  std::optional<playtest::ScreenItem> ButtonItemOf(std::string_view option) const {
    std::optional<playtest::ScreenItem> label = Find("", option);
    if (!label) return std::nullopt;
    const std::string path = label->path.substr(0, label->path.rfind('/'));
    const Vec2 centre{label->x + label->width / 2, label->y + label->height / 2};
    for (const auto& item : driver->Screen()) {
      if (item.path == path && item.tappable && Rect{item.x, item.y, item.width, item.height}.Contains(centre))
        return item;
    }
    return std::nullopt;
  }

  bool Shows(std::string_view text) const {
    return std::ranges::any_of(driver->Screen(), [&](const auto& item) { return item.text == text; });
  }

  // Taps the rewarded option and waits for the sandbox's ad screen.
  void OpenTheAd() {
    ASSERT_TRUE(TapItem("", RV_OPTION)) << DescribeScreen();
    for (double waited = 0; waited < AD_LIMIT_SECONDS && !Find(AD_CLOSE); waited += STEP_SECONDS)
      driver->Step(STEP_SECONDS);
    ASSERT_TRUE(Find(AD_CLOSE)) << DescribeScreen();
  }

  void CloseTheAdEarly() {
    driver->Step(CLOSED_EARLY_SECONDS);
    ASSERT_FALSE(Shows(REWARD_EARNED));
    ASSERT_TRUE(TapItem(AD_CLOSE)) << DescribeScreen();
  }

  void WatchTheAdToItsReward() {
    for (double waited = 0; waited < AD_LIMIT_SECONDS && !Shows(REWARD_EARNED); waited += STEP_SECONDS)
      driver->Step(STEP_SECONDS);
    ASSERT_TRUE(Shows(REWARD_EARNED)) << DescribeScreen();
    ASSERT_TRUE(TapItem(AD_CLOSE)) << DescribeScreen();
  }

  // The choice is still open, as it was before the tap, and nothing of the option has been paid or charged.
  void ExpectTheChoiceStillOpen() {
    EXPECT_FALSE(Find(AD_CLOSE));
    EXPECT_TRUE(Find("", RV_OPTION)) << DescribeScreen();
    for (const char* other : FREE_OPTIONS) EXPECT_TRUE(Find("", other)) << other << "\n" << DescribeScreen();
    EXPECT_EQ(DependencyResolver::Resolve<ZB_VariableSystem>()->Get("Courage"), 0);
    EXPECT_EQ(DependencyResolver::Resolve<ZB_VariableSystem>()->Get("Trust"), 0);
    EXPECT_EQ(DependencyResolver::Resolve<CurrencyManager>()->Diamond(), STARTER_DIAMONDS);
    EXPECT_EQ(Count("choice_selected"), 0);
  }

  // The ad's close goes on to the option's scenes and the chapter's end; the save holds the option's stats and every
  // diamond, and one watched ad was reported, with the pick as a rewarded one.
  void ExpectCommittedByTheAdAlone() {
    ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
    EXPECT_EQ(Chapter(), 1);
    Close();
    std::optional<GameData> game = SavedGame();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->characteristics.GetStat("Courage"), OPTION_COURAGE);
    EXPECT_EQ(game->characteristics.GetStat("Trust"), OPTION_TRUST);
    EXPECT_EQ(game->currency.diamond, STARTER_DIAMONDS);
    EXPECT_EQ(Count("rv_watched placement=rv_choice_unlock"), 1);
    EXPECT_EQ(Count("choice_selected"), 1);
    EXPECT_TRUE(log.Contains("choice=1 opt=3 type=rv"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "error logged: " << line;
  }

  int Count(std::string_view text) const {
    return static_cast<int>(std::ranges::count_if(
        log.Lines(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
};

TEST_F(RewardedChoiceJourneyTest, TheMarkedOptionIsCommittedByAWatchedAdAtNoCost) {
  std::optional<playtest::ScreenItem> button = ButtonItemOf(RV_OPTION);
  ASSERT_TRUE(button) << DescribeScreen();
  std::optional<Rect> marker = RvMarkerOf(RV_OPTION);
  ASSERT_TRUE(marker) << "the rewarded option shows no rewarded-video marker";
  const Rect area{button->x, button->y, button->width, button->height};
  EXPECT_TRUE(area.Contains(marker->Min()) && area.Contains(marker->Max())) << "the marker lies outside its button";
  for (const char* other : FREE_OPTIONS) EXPECT_FALSE(RvMarkerOf(other)) << other;
  // No option of this choice has a diamond price left to show.
  for (const auto& item : driver->Screen()) EXPECT_FALSE(item.path.ends_with(GEM_PRICE)) << item.path;

  OpenTheAd();
  WatchTheAdToItsReward();
  ExpectCommittedByTheAdAlone();
}

TEST_F(RewardedChoiceJourneyTest, AnAdClosedEarlyOrNotYetLoadedLeavesTheChoiceOpenUntilARewardIsEarned) {
  OpenTheAd();
  CloseTheAdEarly();
  driver->Step(PlaytestDriver::FRAME_SECONDS);
  ExpectTheChoiceStillOpen();

  // The next ad is still loading: the tap opens nothing and the choice stays.
  ASSERT_TRUE(TapItem("", RV_OPTION)) << DescribeScreen();
  driver->Step(PlaytestDriver::FRAME_SECONDS);
  EXPECT_TRUE(log.Contains("[Choice] No rewarded ad is ready for option 3; the choice stays."));
  ExpectTheChoiceStillOpen();

  driver->Step(RELOAD_SECONDS);
  OpenTheAd();
  WatchTheAdToItsReward();
  ExpectCommittedByTheAdAlone();
}

}  // namespace
}  // namespace lorimend::testing
