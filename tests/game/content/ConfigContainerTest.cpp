/*
 * Checks what the configuration container answers with no asset, with untidy authored values, and
 * after the asset changes. SetUp loads an empty scene, Hold adds a Containers component to it, and
 * the tests query the container which that component returns. The reference from Hold is therefore
 * only for use while that scene is loaded.
 */
#include "game/content/ConfigContainer.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/Containers.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

class ConfigContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("config-test", [](Scene&) {});
    SceneManager::Get().LoadNow("config-test");
  }
  void TearDown() override { SceneManager::Get().LoadNow("config-test"); }

  // A boot holder with the given configuration asset, or none.
  const ConfigContainer& Hold(std::optional<CommonRemoteConfig> config) {
    auto& holder = SceneManager::Get().Active()->Root().AddChild("Boot").Add<Containers>();
    // Given nullopt, the holder's asset stays unset, which is the case where the container has to
    // fall back to the record's defaults.
    if (config) holder.commonRemoteConfig = CommonRemoteConfigAsset{.data = *config};
    return *holder.GetConfigContainer();
  }
};

TEST_F(ConfigContainerTest, WithoutAConfigurationAssetTheRecordsDefaultsAnswer) {
  const ConfigContainer& config = Hold(std::nullopt);
  EXPECT_EQ(config.StoryId(), "");
  EXPECT_EQ(config.ThemeId(), "");
  EXPECT_EQ(config.StoryMode(), "portrait");
  EXPECT_FALSE(config.StoryIsLandscape());
  EXPECT_EQ(config.StarterTickets(), 5);
  EXPECT_EQ(config.StarterDiamonds(), 10);
  EXPECT_EQ(config.TicketIntervalSeconds(), 1800);
  EXPECT_EQ(config.DefaultReadingSpeed(), 0.5f);
  EXPECT_EQ(config.LimitedOfferHours(), 72);
  // With three free chapters, 2.5 and 3 are free and 3.5 is not: the fractional id itself is
  // compared with 3, without rounding it down.
  EXPECT_TRUE(config.IsFreeChapter(3));
  EXPECT_TRUE(config.IsFreeChapter(2.5f));
  EXPECT_FALSE(config.IsFreeChapter(3.5f));
  // Here the fraction is cut off. The default chapters are 5 and 7, so 5.9 counts as 5 while 6
  // matches neither.
  EXPECT_TRUE(config.IsRateUsChapter(5.9f));
  EXPECT_FALSE(config.IsRateUsChapter(6));
  EXPECT_TRUE(config.ShouldShowInterstitial(2));
  EXPECT_FALSE(config.TryGetStatStartValue("power"));
}

TEST_F(ConfigContainerTest, AuthoredValuesAreTidiedUp) {
  CommonRemoteConfig authored;
  authored.story.storyId = "  wexborne ";
  authored.story.themeId = "   ";
  authored.story.storyMode = " LANDSCAPE ";
  authored.story.skipInterstitialEpisodes = {2, 4.5f};
  authored.story.statStartValues = {{.name = "POWER", .startValue = 4}};
  // A speed above the range is limited to 1, whereas the negative offer hours below are replaced
  // by the default of 72.
  authored.defaultReadingSpeed = 1.7f;
  authored.limitedOfferHours = -5;
  authored.rateUsChapters = {};
  const ConfigContainer& config = Hold(authored);

  EXPECT_EQ(config.StoryId(), "wexborne");
  // The authored theme is only blanks, so the trimmed story id stands in for it.
  EXPECT_EQ(config.ThemeId(), "wexborne");
  EXPECT_EQ(config.StoryMode(), "landscape");
  EXPECT_TRUE(config.StoryIsLandscape());
  EXPECT_EQ(config.DefaultReadingSpeed(), 1);
  EXPECT_EQ(config.LimitedOfferHours(), 72);
  EXPECT_FALSE(config.ShouldShowInterstitial(2));
  // The skip list holds 2 and 4.5. Episode 4 is still shown, because 4.5 does not cover it.
  EXPECT_TRUE(config.ShouldShowInterstitial(4));
  // An authored empty list stays empty; it does not bring back the default 5 and 7.
  EXPECT_FALSE(config.IsRateUsChapter(5));
  EXPECT_EQ(config.TryGetStatStartValue("power"), 4);
  EXPECT_FALSE(config.TryGetStatStartValue(""));
}

TEST_F(ConfigContainerTest, AConfigurationAppliedLaterIsSeenAtOnce) {
  const ConfigContainer& config = Hold(CommonRemoteConfig{});
  // The write goes to the asset after the container was handed out, so reading 9 shows that the
  // container keeps no old copy. Hold is given a record here because this line needs an asset to
  // write to.
  DependencyResolver::Resolve<Containers>()->commonRemoteConfig->data.ticketMax = 9;
  EXPECT_EQ(config.TicketMax(), 9);
}

}  // namespace
}  // namespace lorimend
