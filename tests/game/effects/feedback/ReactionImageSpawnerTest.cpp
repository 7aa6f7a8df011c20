#include "game/effects/feedback/ReactionImageSpawner.h"

#include "engine/render/CanvasGroup.h"
#include "game/effects/feedback/FeedbackScene.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lorimend {
namespace {

constexpr float INTERVAL = 0.14f;
constexpr Vec2 START{100, 200};
constexpr Vec2 END{700, 1500};

class ReactionImageSpawnerTest : public testing::FeedbackScene {
 protected:
  void Still() {
    spawner->travelDurationJitter = 0;
    spawner->spawnHorizontalJitter = spawner->spawnVerticalJitter = 0;
    spawner->swarmHorizontalSpread = spawner->swarmVerticalBias = spawner->swarmVerticalJitter = 0;
    spawner->endHorizontalJitter = spawner->endVerticalJitter = 0;
    spawner->moveEase = Linear;
  }
};

TEST_F(ReactionImageSpawnerTest, ABurstLaunchesOneImageAnIntervalApart) {
  spawner->SpawnBurst(spawner->happySprite, 5, START, END);
  EXPECT_EQ(Flying().size(), 1u) << "the first leaves during the call";
  for (size_t launched = 2; launched <= 5; ++launched) {
    frames.StepSeconds(INTERVAL);
    EXPECT_EQ(Flying().size(), launched);
  }
  spawner->SpawnBurst(spawner->happySprite, 1, START, END);
  frames.StepSeconds(INTERVAL * 2);
  EXPECT_EQ(Flying().size(), 6u) << "a burst of one schedules nothing more";
}

TEST_F(ReactionImageSpawnerTest, NothingToLaunchIsSilent) {
  testing::LogCapture log;
  spawner->SpawnBurst(spawner->happySprite, 0, START, END);
  spawner->SpawnBurst(spawner->happySprite, -2, START, END);
  spawner->SpawnBurst(nullptr, 3, START, END);
  frames.StepSeconds(1);
  EXPECT_TRUE(Flying().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ReactionImageSpawnerTest, EveryImageArrivesOnceAtEightyPercentOfItsFlight) {
  Still();
  spawner->travelDuration = 1;
  int arrivals = 0;
  spawner->SpawnBurst(spawner->loveSprite, 3, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(0.78);
  EXPECT_EQ(arrivals, 0);
  frames.StepSeconds(0.04);
  EXPECT_EQ(arrivals, 1);
  frames.StepSeconds(2 * INTERVAL);
  EXPECT_EQ(arrivals, 3);
  frames.StepSeconds(1);
  EXPECT_EQ(arrivals, 3);
  EXPECT_EQ(Pooled(), 3u);
}

TEST_F(ReactionImageSpawnerTest, StartOpacityIsClampedAndFlightsLastAtLeastAFrameOfTime) {
  struct Case {
    float opacity;
    float shown;
  };
  for (auto [opacity, shown] : {Case{1.5f, 1}, {-0.2f, 0}, {0.4f, 0.4f}}) {
    spawner->SpawnBurst(spawner->sadSprite, 1, START, END, opacity);
    EXPECT_FLOAT_EQ(Flying().back()->GetNode().Get<CanvasGroup>()->Alpha(), shown) << opacity;
  }
  frames.StepSeconds(3);
  spawner->travelDuration = 0.1f;
  spawner->travelDurationJitter = 0.24f;
  spawner->SpawnBurst(spawner->sadSprite, 20, START, END);
  frames.StepSeconds(20 * INTERVAL + 0.4);
  EXPECT_TRUE(Flying().empty());
}

TEST_F(ReactionImageSpawnerTest, WithoutJitterAnImageFliesTheStraightLine) {
  Still();
  spawner->SpawnBurst(spawner->happySprite, 1, START, END);
  ReactionImageFloatingItem* image = Flying().at(0);
  for (int frame = 0; frame < 90; ++frame) {
    frames.Step();
    if (!image->IsFlying()) break;
    Vec2 at = image->GetNode().WorldRect().Center();
    // On the line from START to END: the same share of the way along both axes.
    float alongX = (at.x - START.x) / (END.x - START.x);
    float alongY = (at.y - START.y) / (END.y - START.y);
    EXPECT_NEAR(alongX, alongY, 0.01f) << frame;
  }
}

TEST_F(ReactionImageSpawnerTest, AnAddedSpawnerBuildsItsOwnTemplateAndNeedsAnEnd) {
  Node& bare = canvas->AddChild("bare");
  auto& added = bare.Add<ReactionImageSpawner>();
  testing::LogCapture log;
  added.SpawnBurst(spawner->happySprite, 2, START, END);
  Node* built = bare.FindChildPath(ReactionImageSpawner::RUNTIME_TEMPLATE_NAME);
  ASSERT_NE(built, nullptr) << "under the spawner's own interface node";
  EXPECT_EQ(built->Size(), ReactionImageSpawner::RUNTIME_TEMPLATE_SIZE);
  added.SpawnBurst(spawner->happySprite, 2, START);
  frames.StepSeconds(INTERVAL * 2);
  size_t warned = 0;
  for (const auto& line : log.Lines())
    warned += line.find("ReactionImageSpawner needs a final point.") != std::string::npos;
  EXPECT_EQ(warned, 2u) << "once for each image";
}

TEST_F(ReactionImageSpawnerTest, AnImageHiddenInFlightGoesBackToThePoolWithoutArriving) {
  Node& layer = canvas->AddChild("layer");
  spawner->spawnParent = layer;
  int arrivals = 0;
  spawner->SpawnBurst(spawner->happySprite, 2, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(INTERVAL * 1.5);
  ASSERT_EQ(Flying().size(), 2u);
  layer.SetActive(false);
  frames.Step(2);
  layer.SetActive(true);
  frames.StepSeconds(3);
  EXPECT_EQ(arrivals, 0);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Pooled(), 2u);
  // And they fly again from there.
  spawner->SpawnBurst(spawner->happySprite, 2, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(3);
  EXPECT_EQ(arrivals, 2);
  EXPECT_EQ(Pooled(), 2u);
}

TEST_F(ReactionImageSpawnerTest, DestroyingTheParentMidFlightIsClean) {
  Node& layer = canvas->AddChild("layer");
  spawner->spawnParent = layer;
  int arrivals = 0;
  spawner->SpawnBurst(spawner->happySprite, 2, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(INTERVAL * 1.5);
  layer.Destroy();
  frames.StepSeconds(3);
  EXPECT_EQ(arrivals, 0);
  EXPECT_TRUE(Flying().empty());
  // A later burst finds a parent again and builds what it needs there.
  spawner->spawnParent = canvas;
  spawner->SpawnBurst(spawner->happySprite, 1, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(3);
  EXPECT_EQ(arrivals, 1);
}

}  // namespace
}  // namespace lorimend
