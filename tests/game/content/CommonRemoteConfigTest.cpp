#include "game/content/CommonRemoteConfig.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

TEST(CommonRemoteConfig, ACloneSharesNothingWithItsSource) {
  CommonRemoteConfig source;
  source.story.skipInterstitialEpisodes = {2};
  source.story.statStartValues = {{"power", 3}};
  source.forks = {{"f1", 4, 8, {{"romance", {5, 6}}}}};
  const CommonRemoteConfig before = source;

  CommonRemoteConfig clone = source.Clone();
  ASSERT_EQ(clone, source);
  clone.rateUsChapters.push_back(9);
  clone.story.skipInterstitialEpisodes.clear();
  clone.story.statStartValues[0].startValue = 7;
  clone.forks[0].paths[0].chapters.push_back(7);
  clone.forks.push_back({});
  EXPECT_EQ(source, before);

  StoryConfig story = source.story.Clone();
  story.statStartValues[0].name = "heat";
  ForkConfig fork = source.forks[0].Clone();
  fork.paths[0].path = "rivalry";
  ForkPath path = source.forks[0].paths[0].Clone();
  path.chapters.clear();
  EXPECT_EQ(source, before);
}

}  // namespace
}  // namespace lorimend
