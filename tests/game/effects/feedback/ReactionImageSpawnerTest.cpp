/*
 * Checks how the swarm launches, flies, lands and recycles its images, and which node it chooses
 * to hold them. The tests start bursts, single spawns or the ambient loop, move the stepped clock,
 * then count images with Flying() and Pooled() or read captured log lines. Expected counts follow
 * from the launch interval, the flight duration and its jitter. Tests that need exact times or
 * positions call Still() first to remove the randomness.
 */
#include "game/effects/feedback/ReactionImageSpawner.h"

#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/feedback/FeedbackScene.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lorimend {
namespace {

// Must equal the spawner's default launch interval, which no test here sets: the step lengths
// below count launches with it.
constexpr float INTERVAL = 0.14f;
constexpr Vec2 START{100, 200};
constexpr Vec2 END{700, 1500};

class ReactionImageSpawnerTest : public testing::FeedbackScene {
 protected:
  // Takes the randomness and the easing out of a flight. Call it before the burst; it leaves
  // travelDuration alone, so a test that needs a known time sets that itself.
  void Still() {
    spawner->travelDurationJitter = 0;
    spawner->spawnHorizontalJitter = spawner->spawnVerticalJitter = 0;
    spawner->swarmHorizontalSpread = spawner->swarmVerticalBias = spawner->swarmVerticalJitter = 0;
    spawner->endHorizontalJitter = spawner->endVerticalJitter = 0;
    spawner->moveEase = Linear;
  }
};

// One image leaves inside the call and the other four an interval apart, so the burst is complete
// after 4 x 0.14 = 0.56 s.
TEST_F(ReactionImageSpawnerTest, ABurstLaunchesOneImageAnIntervalApart) {
  spawner->SpawnBurst(spawner->happySprite, 5, START, END);
  EXPECT_EQ(Flying().size(), 1u) << "the first leaves during the call";
  for (size_t launched = 2; launched <= 5; ++launched) {
    frames.StepSeconds(INTERVAL);
    EXPECT_EQ(Flying().size(), launched);
  }
  spawner->SpawnBurst(spawner->happySprite, 1, START, END);
  // The count of six also needs the very first image still in the air, 0.84 s after its launch.
  frames.StepSeconds(INTERVAL * 2);
  EXPECT_EQ(Flying().size(), 6u) << "a burst of one schedules nothing more";
}

// A burst takes a count of zero or less, or a null sprite, without a word. Spawn with a null
// sprite does warn, as a later test shows.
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
  // The callback is due at 0.8 s of a 1 s flight. The three launch at 0, 0.14 and 0.28 s and so
  // arrive at 0.80, 0.94 and 1.08 s; the clock stops at 0.78, 0.82 and 1.10 s around those times.
  frames.StepSeconds(0.78);
  EXPECT_EQ(arrivals, 0);
  frames.StepSeconds(0.04);
  EXPECT_EQ(arrivals, 1);
  frames.StepSeconds(2 * INTERVAL);
  EXPECT_EQ(arrivals, 3);
  // The flights themselves end here, and landing must not fire the callback a second time.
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
  // The jitter exceeds the duration: a draw of -0.24 would give 0.1 - 0.24 = -0.14 s. Such a
  // flight must still end, and twenty images make a short draw likely.
  spawner->travelDurationJitter = 0.24f;
  spawner->SpawnBurst(spawner->sadSprite, 20, START, END);
  // The last image leaves at 19 x 0.14 = 2.66 s and flies at most 0.34 s, so 3.2 s is past the
  // latest landing.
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
    // Comparing the two shares with each other, not with the clock, pins the path and not the
    // speed.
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
  // No end is given and finalPoint is unset, so each launch warns as it comes due: one in the
  // call, one an interval later.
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
  // Flying() searches active nodes only, so the layer has to be shown again before an empty result
  // proves that the flights ended.
  layer.SetActive(true);
  frames.StepSeconds(3);
  EXPECT_EQ(arrivals, 0);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Pooled(), 2u);
  // And they fly again from there.
  spawner->SpawnBurst(spawner->happySprite, 2, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(3);
  EXPECT_EQ(arrivals, 2);
  // Still two: the second burst reused the pooled images and built none.
  EXPECT_EQ(Pooled(), 2u);
}

TEST_F(ReactionImageSpawnerTest, DestroyingTheParentMidFlightIsClean) {
  Node& layer = canvas->AddChild("layer");
  spawner->spawnParent = layer;
  int arrivals = 0;
  spawner->SpawnBurst(spawner->happySprite, 2, START, END, 1, [&arrivals] { ++arrivals; });
  frames.StepSeconds(INTERVAL * 1.5);
  // The images hang under the layer and go with it, so neither callback may run when the clock
  // moves on.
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

// Adds one candidate at a time, from the weakest rule to the strongest: the best canvas, the
// parent of finalPoint, the parent of spawnPoint, then spawnParent. The loose node lies outside
// any canvas, so it cannot be its own answer; the fixture's spawner covers that rule.
TEST_F(ReactionImageSpawnerTest, TheParentIsTheFirstInterfaceNodeInRuleOrder) {
  Node& root = SceneManager::Get().Active()->Root();
  Node& loose = root.AddChild("loose");
  auto& added = loose.Add<ReactionImageSpawner>();
  Node& outside = root.AddChild("outside");
  Node& startLayer = canvas->AddChild("start layer");
  Node& endLayer = canvas->AddChild("end layer");
  Node& chosen = canvas->AddChild("chosen");
  Node& start = startLayer.AddChild("start");
  Node& end = endLayer.AddChild("end");
  Node& loneEnd = outside.AddChild("lone end");

  EXPECT_EQ(added.ResolveSpawnParent(), canvas) << "the best active canvas, last";
  added.finalPoint = loneEnd;
  EXPECT_EQ(added.ResolveSpawnParent(), canvas) << "a point outside the interface does not count";
  added.finalPoint = end;
  EXPECT_EQ(added.ResolveSpawnParent(), &endLayer);
  added.spawnPoint = start;
  EXPECT_EQ(added.ResolveSpawnParent(), &startLayer);
  added.spawnParent = chosen;
  EXPECT_EQ(added.ResolveSpawnParent(), &chosen);
  EXPECT_EQ(spawner->ResolveSpawnParent(), canvas);
  spawner->spawnParent = nullptr;
  EXPECT_EQ(spawner->ResolveSpawnParent(), &spawner->GetNode()) << "its own node, being in the interface";

  // With the canvas disabled and the three references cleared, no rule yields a node: the result
  // is null and a burst warns with the node's name.
  canvas->Get<Canvas>()->SetEnabled(false);
  added.spawnParent = nullptr;
  added.spawnPoint = nullptr;
  added.finalPoint = nullptr;
  EXPECT_EQ(added.ResolveSpawnParent(), nullptr);
  testing::LogCapture log;
  added.SpawnBurst(spawner->happySprite, 1, START, END);
  EXPECT_TRUE(log.Contains("ReactionImageSpawner needs a UI parent: a UI rectangle is required as parent (loose)."));
}

// The sort order decides first, then override sorting, then the later place in the scene. A canvas
// is not above itself, as a strict ordering requires.
TEST_F(ReactionImageSpawnerTest, TheBestCanvasDrawsLastAmongTheGamesOwn) {
  Node& root = SceneManager::Get().Active()->Root();
  auto canvasAt = [&](Node& parent, const char* name, int order, bool overrides) -> Canvas& {
    auto& made = parent.AddChild(name).Add<Canvas>();
    made.SetSortOrder(order);
    made.SetOverrideSorting(overrides);
    return made;
  };
  Canvas& low = canvasAt(root, "low", 10, false);
  Canvas& high = canvasAt(root, "high", 20, false);
  Canvas& overriding = canvasAt(root, "overriding", 20, true);
  Canvas& later = canvasAt(root, "later", 20, true);
  struct Case {
    const Canvas* a;
    const Canvas* b;
    bool above;
  };
  for (auto [a, b, above] : {Case{&high, &low, true},
                             {&low, &high, false},
                             {&overriding, &high, true},
                             {&high, &overriding, false},
                             {&later, &overriding, true},
                             {&later, &later, false}}) {
    EXPECT_EQ(ReactionImageSpawner::CompareCanvasPriority(*a, *b), above)
        << a->GetNode().Name() << " over " << b->GetNode().Name();
  }
  EXPECT_EQ(ReactionImageSpawner::ResolveBestActiveCanvas(), &later);
  later.GetNode().SetActive(false);
  overriding.SetEnabled(false);
  EXPECT_EQ(ReactionImageSpawner::ResolveBestActiveCanvas(), &high) << "only active, enabled canvases";

  // A layer kept across scenes stays up once shown and draws over everything; the swarm keeps to the game's own.
  canvasAt(SceneManager::Get().Persistent().Root(), "vendor layer", 30000, true);
  EXPECT_EQ(ReactionImageSpawner::ResolveBestActiveCanvas(), &high);
}

TEST_F(ReactionImageSpawnerTest, ATypedSpawnWithoutItsSpriteWarnsForEachImage) {
  spawner->happySprite = nullptr;
  Node& end = canvas->AddChild("end");
  spawner->finalPoint = end;
  testing::LogCapture log;
  spawner->SpawnBurst(ReactionType::Happy, 3);
  // The sprite is missed at each launch, not once for the burst, so the steps must cover launches
  // at 0, 0.14 and 0.28 s.
  frames.StepSeconds(INTERVAL * 3);
  spawner->Spawn(nullptr, START, END);
  size_t happy = 0;
  size_t request = 0;
  for (const auto& line : log.Lines()) {
    happy += line.find("ReactionImageSpawner is missing a sprite for Happy.") != std::string::npos;
    request += line.find("ReactionImageSpawner is missing a sprite for spawn request.") != std::string::npos;
  }
  EXPECT_EQ(happy, 3u);
  EXPECT_EQ(request, 1u);
  EXPECT_TRUE(Flying().empty());
}

TEST_F(ReactionImageSpawnerTest, TypedSpawnsFlyTheirSpriteToTheFinalPoint) {
  Still();
  Node& end = canvas->AddChild("end");
  end.Place({0.5f, 0.5f}, {10, 10}, {200, 300});
  spawner->finalPoint = end;
  spawner->travelDuration = 1;
  struct Case {
    void (ReactionImageSpawner::*spawn)();
    const char* sprite;
  };
  for (auto [spawn, sprite] : {Case{&ReactionImageSpawner::SpawnHappy, "happy"},
                               {&ReactionImageSpawner::SpawnSad, "sad"},
                               {&ReactionImageSpawner::SpawnLove, "love"}}) {
    (spawner->*spawn)();
    auto flying = Flying();
    ASSERT_EQ(flying.size(), 1u) << sprite;
    Image* image = flying[0]->GetNode().Get<Image>();
    EXPECT_EQ(image->GetSprite()->Name(), sprite);
    frames.StepSeconds(1.2);
    EXPECT_TRUE(Flying().empty()) << sprite;
    // The pointer outlives the landing because the image goes to the pool and is not destroyed,
    // and its node keeps the spot where it landed.
    Vec2 miss = flying[0]->GetNode().WorldRect().Center() - end.WorldRect().Center();
    EXPECT_LT(std::hypot(miss.x, miss.y), 1) << sprite;
  }
  // A typed burst launches an interval apart, like any other.
  spawner->SpawnBurst(ReactionType::Love, 2);
  EXPECT_EQ(Flying().size(), 1u);
  frames.StepSeconds(INTERVAL);
  EXPECT_EQ(Flying().size(), 2u);
}

TEST_F(ReactionImageSpawnerTest, TheAmbientLoopRunsWhileEnabled) {
  Node& end = canvas->AddChild("end");
  spawner->finalPoint = end;
  // Ten seconds keep the launched images in the air for the whole test.
  spawner->travelDuration = 10;
  spawner->travelDurationJitter = 0;
  // Counts launches as growth of the flying set. The subtraction is unsigned, so images landing
  // within the tick would spoil the result.
  auto launchedInOneTick = [&] {
    size_t before = Flying().size();
    frames.StepSeconds(INTERVAL);
    return Flying().size() - before;
  };
  // The loop sends a first wave of 10 to 18 images inside the call, then another each interval.
  spawner->StartSpawning();
  size_t first = Flying().size();
  EXPECT_GE(first, 10u);
  EXPECT_LE(first, 18u);
  spawner->StartSpawning();
  EXPECT_EQ(Flying().size(), first) << "a running loop is not started twice";
  for (int tick = 0; tick < 3; ++tick) {
    size_t launched = launchedInOneTick();
    EXPECT_GE(launched, 10u);
    EXPECT_LE(launched, 18u);
  }
  spawner->StopSpawning();
  EXPECT_EQ(launchedInOneTick(), 0u);

  // Started as it is enabled, and over when it is disabled.
  spawner->autoStart = true;
  // autoStart acts when the component is enabled, so it is switched off and on for the new value
  // to count.
  spawner->SetEnabled(false);
  spawner->SetEnabled(true);
  EXPECT_GE(launchedInOneTick(), 10u);
  spawner->SetEnabled(false);
  EXPECT_FALSE(spawner->spawnRoutine.IsRunning());
  EXPECT_EQ(launchedInOneTick(), 0u);
}

}  // namespace
}  // namespace lorimend
