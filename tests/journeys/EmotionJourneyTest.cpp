#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/effects/feedback/ReactionImageFloatingItem.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

// Long enough for a whole burst of the fixture's size to leave and land.
constexpr double SWARM_SECONDS = 4;

class EmotionJourneyTest : public StoryJourney {
 protected:
  static EmotionFXManager* Manager() {
    EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
    return registry ? registry->emotionFXManager.Get() : nullptr;
  }
  // Emoji of the emotion swarm in flight.
  static int Flying() {
    EmotionFXManager* manager = Manager();
    if (!manager) return 0;
    return static_cast<int>(manager->GetNode().FindAllInChildren<ReactionImageFloatingItem>().size());
  }
  static bool Glowing() {
    EmotionFXManager* manager = Manager();
    return manager && manager->statPanelHighlight && manager->statPanelHighlight->ActiveInHierarchy();
  }
};

TEST_F(EmotionJourneyTest, ChapterOnesLinkedLinesFlyTheirEmojiAndStatChangesLightThePanel) {
  Launch();
  ASSERT_TRUE(PlayUntil([] { return Manager() != nullptr; })) << DescribeScreen();
  EpisodeScriptRegistry* registry = EpisodeScriptRegistry::Instance();
  EXPECT_EQ(registry->GetNode().Name(), "REGISTRY");
  EXPECT_TRUE(Manager()->statPanelHighlight);
  EXPECT_FALSE(Glowing());

  // The chapter's first line carries Tension: its emoji fly from the line to the stats.
  ASSERT_TRUE(PlayUntil([] { return Flying() > 0; })) << DescribeScreen();
  // They land and go back to the swarm's pool.
  Linger(SWARM_SECONDS);
  EXPECT_EQ(Flying(), 0);
  // A pick changes a stat; while its change streams in, the panel glows, and it goes out after.
  ASSERT_TRUE(PlayUntil(Glowing)) << DescribeScreen();
  ASSERT_TRUE(PlayUntil([] { return !Glowing(); })) << DescribeScreen();
}

}  // namespace
}  // namespace lorimend::testing
