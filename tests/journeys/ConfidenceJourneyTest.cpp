#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/confidence/ConfidenceBarController.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lorimend::testing {
namespace {

// The fixture's rules: Wexborne starts at 40; keeping the letter hidden in the first chapter adds 6, leaving the
// lamp dark in the second takes 3. Within a chapter the meter shows each change four times over.
constexpr float START = 40;
constexpr float KEPT_HIDDEN = START + 6;
constexpr float SHOWN_AFTER_KEEPING = START + 4 * 6;
constexpr float LEFT_DARK = KEPT_HIDDEN - 3;
constexpr const char* KEY = "wexborne_confidence_value";
// The meter moves a second after the pick and takes a third of one.
constexpr double MOVE_SECONDS = 1.5;

class ConfidenceJourneyTest : public StoryJourney {
 protected:
  std::optional<float> Saved() const {
    std::optional<GameData> saved = SavedGame();
    if (!saved) return std::nullopt;
    auto found = std::ranges::find(saved->trackerValues, KEY, &NamedFloat::key);
    if (found == saved->trackerValues.end()) return std::nullopt;
    return found->value;
  }
  static ConfidenceBarController* Meter() { return SceneManager::Get().FindFirst<ConfidenceBarController>(); }
  static bool Glowing() {
    auto* glow = SceneManager::Get().FindFirst<ConfidenceScreenFeedback>(true);
    return glow && glow->IsShowing();
  }
};

TEST_F(ConfidenceJourneyTest, AChoiceWithARuleMovesTheMeterAndTheSaveAndARelaunchKeepsIt) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Meter() != nullptr; })) << DescribeScreen();
  EXPECT_FLOAT_EQ(Meter()->fillProgress, START);
  EXPECT_FALSE(Saved());

  picks = {"Keep it hidden", "Leave it dark"};
  ASSERT_TRUE(PlayUntil([&] { return Saved() == KEPT_HIDDEN; })) << DescribeScreen();
  EXPECT_FLOAT_EQ(Meter()->fillProgress, SHOWN_AFTER_KEEPING);
  bool glowed = false;
  for (double waited = 0; waited < MOVE_SECONDS; waited += STEP_SECONDS) {
    driver->Step(STEP_SECONDS);
    glowed = glowed || Glowing();
  }
  EXPECT_TRUE(glowed);
  EXPECT_FALSE(Meter()->IsMoving());

  // The next start shows the stored value, not the nudged one, and the second chapter's pick moves it again once.
  Close();
  Launch();
  playNext = true;
  ASSERT_TRUE(PlayUntil([&] { return Meter() && Meter()->fillProgress == KEPT_HIDDEN; })) << DescribeScreen();
  ASSERT_TRUE(PlayUntil([&] { return Saved() == LEFT_DARK; })) << DescribeScreen();
  EXPECT_FLOAT_EQ(Meter()->fillProgress, KEPT_HIDDEN - 4 * 3);
}

}  // namespace
}  // namespace lorimend::testing
