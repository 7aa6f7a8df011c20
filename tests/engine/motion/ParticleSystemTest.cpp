/*
 * Runs ParticleSystem on nodes of an empty scene and checks how many particles are alive, where
 * they are and how they are drawn. Most tests take the Quiet settings, change what matters to them
 * and add a system, so that births come only from the rate and bursts they set, or from Emit.
 * After Play they step a frame before they look, while particles from Emit are there at once.
 * Ranges with equal ends, as in a lifetime of {0.4f, 0.4f}, take chance out of a value that is
 * checked.
 */
#include "engine/motion/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneManager.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lorimend {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Root() goes through the active scene, so one has to be loaded before a test adds its first
  // node.
  void SetUp() override {
    SceneManager::Get().Register("particles", [](Scene&) {});
    SceneManager::Get().LoadNow("particles");
  }

  // A one-shot system that emits only what it is told to, with a fixed seed.
  ParticleSystem& System(Node& node, ParticleSettings settings = Quiet()) {
    return node.Add<ParticleSystem>(std::move(settings));
  }
  static ParticleSettings Quiet() {
    ParticleSettings settings;
    settings.rate = 0;
    settings.looping = false;
    settings.seed = 7;
    settings.playOnEnable = false;
    return settings;
  }
  Node& Root() { return SceneManager::Get().Active()->Root(); }
  testing::SteppedFrames frames;
};

TEST_F(ParticleSystemTest, BurstParticlesLiveTheirLifetimeAndTheSystemThenStops) {
  ParticleSettings settings = Quiet();
  // Ten particles are born at 0 and gone by 0.4; five more are born at 0.5 and gone by 0.9. The
  // checks fall just after 0, 0.5 and 1.0, and by the last one the duration of 1 is over too, so
  // the system stops by itself.
  settings.bursts = {{0, 10}, {0.5f, 5}};
  settings.lifetime = {0.4f, 0.4f};
  settings.duration = 1;
  auto& system = System(Root().AddChild("fx"), settings);
  system.Play();
  frames.Step();
  EXPECT_EQ(system.ParticleCount(), 10u);
  frames.StepSeconds(0.52);  // the first burst has gone, the second is out
  EXPECT_EQ(system.ParticleCount(), 5u);
  frames.StepSeconds(0.5);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesEmittedByHandLiveOutTheirLivesWithoutAPlay) {
  ParticleSettings settings = Quiet();
  settings.lifetime = {0.2f, 0.2f};
  auto& system = System(Root().AddChild("fx"), settings);
  // Emit works on a system that was never played and does not set it emitting, yet later steps
  // still age its particles and remove them.
  system.Emit(3);
  EXPECT_EQ(system.ParticleCount(), 3u);
  EXPECT_FALSE(system.IsEmitting());
  frames.StepSeconds(0.25);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsMaximumAndLoops) {
  // A one-shot system gives 30 after one second and still 30 after three, as it emits for a single
  // duration. Looping goes on to 3 * 30 = 90, and a maximum of 12 holds the count there.
  struct Case {
    float rate;
    int maxParticles;
    bool looping;
    double seconds;
    size_t expected;
  };
  for (auto [rate, maxParticles, looping, seconds, expected] :
       {Case{30, 1000, false, 1, 30}, {30, 1000, false, 3, 30}, {30, 1000, true, 3, 90}, {30, 12, true, 3, 12}}) {
    ParticleSettings settings = Quiet();
    settings.rate = rate;
    settings.maxParticles = maxParticles;
    settings.looping = looping;
    // Ten seconds outlast the longest case, so no particle dies and the count equals the births.
    // The check allows one either way for a birth on the edge of a frame.
    settings.lifetime = {10, 10};
    auto& system = System(Root().AddChild("fx"), settings);
    system.Play();
    frames.StepSeconds(seconds);
    EXPECT_NEAR(static_cast<double>(system.ParticleCount()), static_cast<double>(expected), 1)
        << rate << " " << maxParticles << " " << looping << " " << seconds;
    system.GetNode().Destroy();
  }
}

TEST_F(ParticleSystemTest, StoppingKeepsOrClearsWhatIsOutAndReachesChildSystems) {
  // In the last case the stop leaves the children out: the parent loses its five particles, while
  // the child keeps its own and goes on emitting.
  struct Case {
    ParticleStop stop;
    bool withChildren;
    size_t parentLeft, childLeft;
    bool childEmitting;
  };
  for (auto [stop, withChildren, parentLeft, childLeft, childEmitting] :
       {Case{ParticleStop::Emitting, true, 5, 5, false},
        {ParticleStop::EmittingAndClear, true, 0, 0, false},
        {ParticleStop::EmittingAndClear, false, 0, 5, true}}) {
    ParticleSettings settings = Quiet();
    settings.bursts = {{0, 5}};
    settings.lifetime = {10, 10};
    // The duration has to outlast the few frames stepped here, or the child would stop emitting by
    // itself and the last case would fail.
    settings.duration = 5;
    Node& node = Root().AddChild("fx");
    auto& parent = System(node, settings);
    auto& child = System(node.AddChild("sparks"), settings);
    // Play on the parent starts the child system as well, which the next line relies on.
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    frames.Step();
    parent.Stop(stop, withChildren);
    frames.Step();
    EXPECT_EQ(parent.ParticleCount(), parentLeft);
    EXPECT_EQ(child.ParticleCount(), childLeft);
    EXPECT_FALSE(parent.IsEmitting());
    EXPECT_EQ(child.IsEmitting(), childEmitting);
    node.Destroy();
    frames.Step();
  }
}

TEST_F(ParticleSystemTest, TheSameSeedPlaysTheSameEffectAndACopyPlaysLikeItsOriginal) {
  ParticleSettings settings = Quiet();
  settings.bursts = {{0, 20}};
  // The ranges and the circle give chance something to decide; with fixed values another seed
  // could look just the same.
  settings.speed = {50, 150};
  settings.size = {4, 12};
  settings.shape = EmitterShape::Circle;
  settings.radius = 30;
  settings.gravity = {0, -200};
  auto& original = System(Root().AddChild("a"), settings);
  auto& copy = original.CopyTo(Root().AddChild("b"));
  // Only the seed differs from here on, so a different position comes from the seed alone.
  settings.seed = 8;
  auto& other = System(Root().AddChild("c"), settings);
  for (auto* system : {&original, &copy, &other}) system->Play();
  frames.Step(10);
  ASSERT_EQ(copy.ParticleCount(), 20u);
  for (size_t index = 0; index < 20; ++index) {
    // Exact equality is right here: both systems take the same random numbers through the same
    // steps.
    EXPECT_EQ(original.Particles()[index].position, copy.Particles()[index].position);
    EXPECT_EQ(original.Particles()[index].size, copy.Particles()[index].size);
  }
  EXPECT_NE(original.Particles()[0].position, other.Particles()[0].position);
}

TEST_F(ParticleSystemTest, UnscaledSystemsMoveWhileGameTimeStands) {
  ParticleSettings settings = Quiet();
  settings.bursts = {{0, 1}};
  settings.lifetime = {0.5f, 0.5f};
  auto& scaled = System(Root().AddChild("scaled"), settings);
  settings.unscaledTime = true;
  auto& unscaled = System(Root().AddChild("unscaled"), settings);
  scaled.Play();
  unscaled.Play();
  // Both particles must be born before game time stops, or the scaled system would have none to
  // keep. In the second that follows only the unscaled one uses up its half second.
  frames.Step();
  FrameTime::SetTimeScale(0);
  frames.StepSeconds(1);
  FrameTime::SetTimeScale(1);
  EXPECT_EQ(scaled.ParticleCount(), 1u);
  EXPECT_EQ(unscaled.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
  ParticleSettings settings = Quiet();
  settings.bursts = {{0, 1}};
  // With no speed of their own, the particles can only be moved by the node.
  settings.speed = {0, 0};
  settings.lifetime = {10, 10};
  Node& node = Root().AddChild("emitter");
  node.Place({0, 0}, {10, 10}, {100, 100});
  auto& local = System(node, settings);
  settings.space = SimulationSpace::World;
  auto& world = System(node, settings);
  // Both systems sit on the same node, and each is started by itself, without children.
  local.Play(false);
  world.Play(false);
  frames.Step();
  node.SetAnchoredPosition({300, 100});
  frames.Step();
  // The world system stores scene positions, so its particle stays at 100, 100. The local one
  // stores positions relative to the node and has to go through LocalToWorld, which carries it
  // along to 300, 100.
  EXPECT_EQ(world.Particles()[0].position, Vec2(100, 100));
  EXPECT_EQ(Apply(node.LocalToWorld(), local.Particles()[0].position), Vec2(300, 100));
}

TEST_F(ParticleSystemTest, GravityBendsThePathAndShapesPlaceBirths) {
  ParticleSettings settings = Quiet();
  settings.bursts = {{0, 50}};
  settings.shape = EmitterShape::Box;
  settings.boxSize = {200, 20};
  settings.speed = {100, 100};
  settings.gravity = {0, -100};
  settings.lifetime = {5, 5};
  auto& system = System(Root().AddChild("fx"), settings);
  system.Play();
  frames.Step();
  for (const Particle& particle : system.Particles()) {
    // The box is 200 wide around the node's origin, so births reach 100 to either side. The box
    // sends them straight up, so the sideways speed is exactly 0.
    EXPECT_LE(std::abs(particle.position.x), 100.f);
    EXPECT_EQ(particle.velocity.x, 0.f);
  }
  frames.StepSeconds(2);
  // Up at 100 a second, slowed by 100 a second squared: falling by the second second.
  EXPECT_NEAR(system.Particles()[0].velocity.y, -100.f, 2.f);
}

TEST_F(ParticleSystemTest, EachShapePlacesBirthsAndAimsThemItsOwnWay) {
  constexpr float SPEED = 100, RADIUS = 50, CONE = 30;
  struct Case {
    EmitterShape shape;
    // The checks capture nothing, so they fit a plain function pointer; they can still use SPEED,
    // RADIUS and CONE because those are constexpr.
    bool (*fits)(const Particle&);
  };
  const Case cases[] = {
      {EmitterShape::Point, [](const Particle& p) { return p.position == Vec2(0, 0); }},
      {EmitterShape::Circle,
       [](const Particle& p) {
         // Inside the radius, heading straight out.
         float cross = p.position.x * p.velocity.y - p.position.y * p.velocity.x;
         // A cross product near zero means that position and velocity lie on one line, and a dot
         // product that is not negative means outwards rather than inwards. The tolerance scales
         // with SPEED * RADIUS, the largest the product can get.
         return glm::length(p.position) <= RADIUS + 1e-3f && std::abs(cross) < 1e-2f * SPEED * RADIUS &&
                glm::dot(p.position, p.velocity) >= 0;
       }},
      {EmitterShape::ConeEdge,
       [](const Particle& p) {
         // The angle is positive to the left, hence the plus sign below: a particle at x = 25
         // leans 25 / 50 * 30 = 15 degrees to the right, which reads as -15, and the sum is 0.
         float degreesFromUp = std::atan2(-p.velocity.x, p.velocity.y) * 180 / 3.14159265f;
         // Along the base, tilted outwards as far as it is from the middle.
         return p.position.y == 0 && std::abs(p.position.x) <= RADIUS &&
                std::abs(degreesFromUp + p.position.x / RADIUS * CONE) < 0.1f;
       }},
  };
  for (const Case& test : cases) {
    ParticleSettings settings = Quiet();
    settings.bursts = {{0, 30}};
    settings.shape = test.shape;
    settings.radius = RADIUS;
    settings.coneAngle = CONE;
    settings.speed = {SPEED, SPEED};
    auto& system = System(Root().AddChild("fx"), settings);
    // No frame is stepped after this, so the particles are seen as they were born, before they
    // move.
    system.Emit(30);
    for (const Particle& particle : system.Particles()) {
      EXPECT_NEAR(glm::length(particle.velocity), SPEED, 1e-3f);
      EXPECT_TRUE(test.fits(particle)) << static_cast<int>(test.shape) << " at " << particle.position.x << ","
                                       << particle.position.y;
    }
    system.GetNode().Destroy();
  }
}

TEST_F(ParticleSystemTest, SizeColourAndAlphaFollowEachParticlesLife) {
  ParticleSettings settings = Quiet();
  settings.bursts = {{0, 1}};
  settings.speed = {0, 0};
  settings.size = {10, 10};
  // A life of one second makes a particle's age in seconds equal to the share of its life, so the
  // age can be used directly in the curves below.
  settings.lifetime = {1, 1};
  settings.sizeOverLifetime = Keyframes<float>({{0, 1}, {1, 3}});
  settings.colorOverLifetime = Keyframes<Color>({{0, Color::White()}, {1, Color{1, 0, 0, 1}}});
  settings.alphaOverLifetime = Keyframes<float>({{0.5f, 1}, {1, 0}});
  Node& node = Root().AddChild("fx");
  node.Place({0, 0}, {10, 10});
  auto& system = System(node, settings);
  system.SetColor(Color{1, 1, 0.5f, 1});
  system.Play();
  frames.Step();  // born
  frames.StepSeconds(0.75);
  ASSERT_EQ(system.ParticleCount(), 1u);
  // Read back instead of taken as 0.75, since whole frames need not add up to exactly that.
  float life = system.Particles()[0].age;
  DrawList list;
  system.Draw(list);
  ASSERT_EQ(list.Vertices().size(), 4u);
  // Vertices 0 and 2 differ in x by the full width. At an age of 0.75 the curve gives 1 + 2 * 0.75
  // = 2.5, so 10 becomes 25.
  float width = list.Vertices()[2].position.x - list.Vertices()[0].position.x;
  EXPECT_NEAR(width, 10 * (1 + 2 * life), 0.01f);
  const Color& color = list.Vertices()[0].color;
  // At 0.75 green has faded to 0.25. Blue is also multiplied by the system's own 0.5 and gives
  // 0.125. Alpha starts falling only at 0.5, so it is 1 - 0.25 * 2 = 0.5.
  EXPECT_NEAR(color.g, 1 - life, 0.01f);
  EXPECT_NEAR(color.b, (1 - life) * 0.5f, 0.01f);
  EXPECT_NEAR(color.a, 1 - (life - 0.5f) * 2, 0.01f);
}

}  // namespace
}  // namespace lorimend
