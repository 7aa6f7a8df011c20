// The gates played through taps alone: a paid chapter without tickets, a priced option without diamonds and a
// stat-cost option without the stat, each remedied (a rewarded ad on the sandbox's ad screen, a pack bought in the
// shop on the sandbox store's sheet, diamonds) and the story going on; and the rating prompt on its chapter,
// deferred, not shown again on the next launch within the day, then given a day later.

#include "engine/core/Json.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Files.h"
#include "engine/io/Zip.h"
#include "engine/platform/UrlOpener.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/NotEnoughStatsPanel.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/store/purchase/RewardService.h"
#include "journeys/StoryJourney.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace lorimend::testing {
namespace {

constexpr double AD_SHOWN_SECONDS = 2;
// Past the sandbox's three seconds, so the ad counts as watched.
constexpr double AD_WATCHED_SECONDS = 3.5;
constexpr double SETTLE_SECONDS = 2;
constexpr double DAY_SECONDS = 24 * 3600;
constexpr std::string_view AD_CLOSE = "adCloseButton";
// The shop opens on its diamonds after a short wait and glide.
constexpr double SHOP_SCROLL_SECONDS = 2;
constexpr std::string_view LATER = "RateUsPanel/card/content/laterButton";

template <typename T>
bool Showing() {
  return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<T>();
}

int RvUses(const GameData& game, std::string_view placement) {
  auto found = std::ranges::find(game.rvCaps, placement, &RvCapState::placement);
  return found == game.rvCaps.end() ? 0 : found->count;
}

float Stat(const GameData& game, const char* name) { return game.characteristics.GetStat(name); }

class GatesJourneyTest : public StoryJourney {
 protected:
  void SetUp() override {
    StoryJourney::SetUp();
    // The store page is asked for, never opened, here.
    UrlOpener::SetProgram("true");
  }

  // The common configuration the served remote configuration carries for the served story, over the built-in one.
  void Configure(const std::string& fields) {
    const std::string story = R"({"storyId":")" + ServedStoryId(tree) + R"("})";
    tree[REMOTE_CONFIG] = WriteJson(ServedRemoteConfig{R"({"config":{"story":)" + story + "," + fields + "}}"});
  }

  // Chapter 1's package with one option of its choice given a stat price.
  void PriceOptionInTrust(const std::string& label, int trust) {
    const std::string package = std::string(STORY_ROOT) + "chapter_001/chapter_001.zip";
    const std::filesystem::path archive = folder.Path() / "package.zip";
    ASSERT_TRUE(Files::WriteAtomically(archive, tree.at(package)));
    const std::filesystem::path unpacked = folder.Path() / "unpacked";
    // Extraction keeps off the main thread; the scheduler takes the first thread that asks for it as the main one.
    Scheduler::Get();
    ZipResult extracted;
    std::thread([&] { extracted = Zip::ExtractNow(archive, unpacked, {}, CancelToken()); }).join();
    ASSERT_TRUE(extracted.Ok());
    std::vector<ZipEntry> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = std::filesystem::relative(entry.path(), unpacked).generic_string();
      std::string body = *Files::Read(entry.path());
      if (name == "chapter.json") {
        const std::string option = R"("label": ")" + label + R"(")";
        const size_t at = body.find(option);
        ASSERT_NE(at, std::string::npos) << label;
        body.insert(at + option.size(),
                    R"(, "varCosts": [{"varId": "trust", "delta": )" + std::to_string(trust) + "}]");
      }
      entries.push_back({name, body});
    }
    tree[package] = ZipBytes(entries);
    std::filesystem::remove_all(unpacked);
    std::filesystem::remove(archive);
  }

  // Taps the button, lets the sandbox's ad play past its reward and closes it.
  void WatchAdFrom(std::string_view button) {
    ASSERT_TRUE(TapItem(button)) << button << "\n" << DescribeScreen();
    ASSERT_TRUE(PlayUntilShown(AD_CLOSE, AD_SHOWN_SECONDS)) << DescribeScreen();
    driver->Step(AD_WATCHED_SECONDS);
    ASSERT_TRUE(TapItem(AD_CLOSE));
    driver->Step(SETTLE_SECONDS);
  }

  bool PlayUntilShown(std::string_view item, double seconds) {
    for (double waited = 0; waited < seconds; waited += STEP_SECONDS) {
      if (Find(item)) return true;
      driver->Step(STEP_SECONDS);
    }
    return Find(item).has_value();
  }

  GameData Saved() const {
    std::optional<GameData> game = SavedGame();
    EXPECT_TRUE(game);
    return game.value_or(GameData{});
  }
};

TEST_F(GatesJourneyTest, APaidChapterWithoutTicketsOpensForARewardedRefill) {
  Configure(R"("starterTickets":0,"freeChaptersCount":1,"ticketCostPerChapter":1,"ticketIntervalSeconds":86400)");
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  ASSERT_TRUE(TapItem("playNextButton"));
  driver->Step(SETTLE_SECONDS);
  ASSERT_TRUE(Showing<OutOfTicketsPanel>()) << DescribeScreen();
  EXPECT_TRUE(Find("OutOfTicketsPanel/card/content/watchAdButton"));
  EXPECT_EQ(Chapter(), 1);

  WatchAdFrom("OutOfTicketsPanel/card/content/watchAdButton");
  EXPECT_FALSE(Showing<OutOfTicketsPanel>()) << DescribeScreen();
  EXPECT_EQ(Saved().currency.ticket, 2);
  EXPECT_EQ(RvUses(Saved(), OutOfTicketsPanel::PLACEMENT_RV), 1);

  playNext = true;
  ASSERT_TRUE(PlayUntil([&] { return Chapter() == 2; })) << DescribeScreen();
  Close();
  EXPECT_EQ(Saved().currency.ticket, 1);
  EXPECT_EQ(Saved().progress.lastEpisode, 2);
}

TEST_F(GatesJourneyTest, APricedOptionWithoutDiamondsIsBoughtWithRewardedDiamonds) {
  // Five diamonds a rewarded grant, so that two pay for the option's ten.
  constexpr int RV_DIAMONDS = 5;
  Configure(R"("starterDiamonds":0,"outOfGemRvAmount":5)");
  Launch();
  picks = {"Break the seal"};
  ASSERT_TRUE(PlayUntil([&] { return Showing<OutOfDiamondPanel>(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  // Two rewarded grants of five pay for the option's ten.
  for (int grant = 1; grant <= 2; ++grant) {
    ASSERT_TRUE(Showing<OutOfDiamondPanel>()) << grant << "\n" << DescribeScreen();
    WatchAdFrom("OutOfDiamondPanel/card/content/watchAdButton");
    EXPECT_FALSE(Showing<OutOfDiamondPanel>());
    EXPECT_EQ(Saved().currency.diamond, RV_DIAMONDS * grant);
    picks = {"Break the seal"};
    if (grant == 1) {
      ASSERT_TRUE(PlayUntil([&] { return Showing<OutOfDiamondPanel>(); })) << DescribeScreen();
      driver->Step(SETTLE_SECONDS);
    }
    driver->Step(SETTLE_SECONDS);
  }
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty());
  Close();
  const GameData game = Saved();
  EXPECT_EQ(game.currency.diamond, 0);
  EXPECT_EQ(Stat(game, "Courage"), 1);
  EXPECT_EQ(Stat(game, "Trust"), 1);
}

TEST_F(GatesJourneyTest, APricedOptionWithoutDiamondsIsBoughtWithAPackFromTheShop) {
  Configure(R"("starterDiamonds":0)");
  Launch();
  picks = {"Break the seal"};
  ASSERT_TRUE(PlayUntil([&] { return Showing<OutOfDiamondPanel>(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  ASSERT_TRUE(TapItem("OutOfDiamondPanel/card/content/shopButton")) << DescribeScreen();
  driver->Step(SHOP_SCROLL_SECONDS);
  EXPECT_FALSE(Showing<OutOfDiamondPanel>());
  for (std::string_view step : {"diamond1Button", "storeBuyButton", "popupButton", "ShopPanel/header/closeButton"}) {
    ASSERT_TRUE(TapItem(step)) << step << "\n" << DescribeScreen();
    driver->Step(SETTLE_SECONDS);
  }
  const int pack = RewardService::Diamonds("diamondpack1");
  EXPECT_EQ(Saved().currency.diamond, pack);

  picks = {"Break the seal"};
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  EXPECT_TRUE(picks.empty());
  Close();
  EXPECT_EQ(Saved().currency.diamond, pack - 10);
}

TEST_F(GatesJourneyTest, AStatPriceWithoutTheStatIsMetWithDiamondsAndTheOptionIsPickedAgain) {
  Configure(R"("notEnoughStatsCost":3)");
  PriceOptionInTrust("Keep it hidden", 2);
  Launch();
  picks = {"Keep it hidden"};
  ASSERT_TRUE(PlayUntil([&] { return Showing<NotEnoughStatsPanel>(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_TRUE(Find("NotEnoughStatsPanel/card/content/gemButton"));
  EXPECT_EQ(Saved().currency.diamond, 10);

  ASSERT_TRUE(TapItem("NotEnoughStatsPanel/card/content/gemButton"));
  driver->Step(SETTLE_SECONDS);
  EXPECT_FALSE(Showing<NotEnoughStatsPanel>()) << DescribeScreen();
  EXPECT_EQ(Saved().currency.diamond, 7);
  EXPECT_EQ(Stat(Saved(), "Trust"), 2);

  picks = {"Keep it hidden"};
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_TRUE(picks.empty());
  Close();
  const GameData game = Saved();
  EXPECT_EQ(game.currency.diamond, 7);
  EXPECT_EQ(Stat(game, "Trust"), 0);
  EXPECT_EQ(Stat(game, "Courage"), 2);
}

TEST_F(GatesJourneyTest, TheRatingPromptComesOnItsChapterAndAgainADayAfterItsDeferral) {
  Configure(R"("rateUsChapters":[1,2])");
  Launch();
  // The chapter-end interstitial and the remove-ads offer after it close first.
  ASSERT_TRUE(PlayUntil([&] { return Find(LATER).has_value(); })) << DescribeScreen();
  ASSERT_TRUE(TapItem(LATER)) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_FALSE(Showing<RateUsPanel>());
  EXPECT_TRUE(OnEndPanel());
  const int64_t deferredTo = Saved().firstTime.rateUsNextPromptUnix;
  EXPECT_GT(deferredTo, 0);

  // The next launch resumes on the end panel, within the day: no prompt.
  Close();
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_FALSE(Showing<RateUsPanel>());

  // A day later the next listed chapter brings it again, and a rating ends it for good. The limited-time offer that
  // a later session opens is closed on the way.
  driver->Skip(DAY_SECONDS);
  playNext = true;
  ASSERT_TRUE(PlayUntil([&] { return Find(LATER).has_value(); })) << DescribeScreen();
  EXPECT_EQ(Chapter(), 2);
  ASSERT_TRUE(TapItem("RateUsPanel/card/content/stars/starButton5"));
  ASSERT_TRUE(TapItem("RateUsPanel/card/content/rateButton"));
  driver->Step(SETTLE_SECONDS);
  EXPECT_FALSE(Showing<RateUsPanel>());
  Close();
  EXPECT_TRUE(Saved().firstTime.rateUsCompleted);
}

}  // namespace
}  // namespace lorimend::testing
