/*
 * Builds level-end sequences from looping particle effects and checks which child is visible as
 * time passes. Enabling a sequence hides its children and enters it in a shared registry;
 * PlayActive then starts the registered ones from their first child. The tests read visibility
 * after chosen times and also cover a restart midway, disabling and destruction.
 */
#include "game/effects/particles/LevelEndFxSequence.h"

#include "ParticleFixture.h"

#include <vector>

namespace lorimend {
namespace {

class LevelEndFxSequenceTest : public testing::ParticleFixture {
 protected:
  // A sequence of three effects with the default timing: each on for 0.85 s, one after another.
  LevelEndFxSequence& Sequence(const std::string& name = "levelEnd") {
    // Inactive until the children and the component are in place, because enabling is what hides
    // the children.
    Node& node = canvasNode->AddChild(name, false);
    for (const char* child : {"first", "second", "third"}) {
      node.AddChild(child).AddChild("sparks").Add<ParticleSystem>(Looping());
    }
    auto& sequence = node.Add<LevelEndFxSequence>();
    node.SetActive(true);
    return sequence;
  }
  static ParticleSettings Looping() {
    ParticleSettings settings = Burst();
    // Looping keeps the particles coming, so a count of zero shows that the effect was stopped and
    // cleared rather than burnt out.
    settings.looping = true;
    settings.rate = 20;
    return settings;
  }
  static std::vector<bool> Shown(const LevelEndFxSequence& sequence) {
    std::vector<bool> shown;
    const Node& node = sequence.GetNode();
    // ActiveSelf reads the child's own flag, so the answer holds even when the sequence's node is
    // inactive.
    for (size_t index = 0; index < node.ChildCount(); ++index) shown.push_back(node.Child(index).ActiveSelf());
    return shown;
  }
  // The search includes inactive nodes, as the effects asked about are hidden by then.
  static size_t Particles(const Node& effect) { return effect.FindInChildren<ParticleSystem>(true)->ParticleCount(); }
};

TEST_F(LevelEndFxSequenceTest, ChildrenStartHiddenAndPlayOneAfterAnotherForTheWholeSequence) {
  LevelEndFxSequence& sequence = Sequence();
  EXPECT_EQ(Shown(sequence), (std::vector<bool>{false, false, false}));

  LevelEndFxSequence::PlayActive();
  EXPECT_EQ(Shown(sequence), (std::vector<bool>{true, false, false}));
  struct Case {
    double until;
    std::vector<bool> shown;
  };
  double elapsed = 0;
  // The switches fall at 0.85, 1.7 and 2.55 s, and each time here lies clear of them.
  for (const Case& step : {Case{0.5, {true, false, false}}, Case{1.2, {false, true, false}},
                           Case{2.0, {false, false, true}}, Case{2.6, {false, false, false}}}) {
    frames.StepSeconds(step.until - elapsed);
    elapsed = step.until;
    EXPECT_EQ(Shown(sequence), step.shown) << "at " << step.until << " s";
  }
  EXPECT_FALSE(sequence.IsPlaying());
  // A hidden effect was stopped and cleared, not left to play on where nobody sees it.
  EXPECT_EQ(Particles(sequence.GetNode().Child(0)), 0u);
}

TEST_F(LevelEndFxSequenceTest, PlayingAgainMidwayHidesEverythingAndStartsFromTheFirstChild) {
  LevelEndFxSequence& sequence = Sequence();
  LevelEndFxSequence::PlayActive();
  frames.StepSeconds(1.0);
  ASSERT_EQ(Shown(sequence), (std::vector<bool>{false, true, false}));

  LevelEndFxSequence::PlayActive();
  EXPECT_EQ(Shown(sequence), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Particles(sequence.GetNode().Child(1)), 0u);
  // The first run's pending hide of its second child is gone with it.
  frames.StepSeconds(0.8);
  // The first run would have moved on to its third child at 1.7 s, which is 0.7 s after the
  // restart. At 0.8 s only the new run's first child shows.
  EXPECT_EQ(Shown(sequence), (std::vector<bool>{true, false, false}));
  frames.StepSeconds(0.1);
  // 0.9 s after the restart, just past the first switch at 0.85 s.
  EXPECT_EQ(Shown(sequence), (std::vector<bool>{false, true, false}));
}

TEST_F(LevelEndFxSequenceTest, TheRegistryHoldsEnabledSequencesOnlyAndDropsDestroyedOnes) {
  LevelEndFxSequence& kept = Sequence("kept");
  LevelEndFxSequence& disabled = Sequence("disabled");
  LevelEndFxSequence& destroyed = Sequence("destroyed");
  ASSERT_EQ(LevelEndFxSequence::ActiveSequences.size(), 3u);

  disabled.GetNode().SetActive(false);
  // The destroyed sequence is not touched again after the frame below; only the registry is asked
  // about it.
  destroyed.GetNode().Destroy();
  frames.Step();
  LevelEndFxSequence::PlayActive();

  ASSERT_EQ(LevelEndFxSequence::ActiveSequences.size(), 1u);
  EXPECT_EQ(LevelEndFxSequence::ActiveSequences[0].Get(), &kept);
  EXPECT_TRUE(kept.IsPlaying());
  EXPECT_FALSE(disabled.IsPlaying());
  EXPECT_EQ(Shown(disabled), (std::vector<bool>{false, false, false}));
}

TEST_F(LevelEndFxSequenceTest, DestroyingASequenceMidwayEndsItsRoutinesCleanly) {
  LevelEndFxSequence& sequence = Sequence();
  LevelEndFxSequence::PlayActive();
  frames.StepSeconds(0.5);
  sequence.GetNode().Destroy();
  // Longer than the 2.05 s the sequence had left, so a routine that survived its node would have
  // run on here.
  frames.StepSeconds(3);
  LevelEndFxSequence::PlayActive();
  EXPECT_TRUE(LevelEndFxSequence::ActiveSequences.empty());
}

}  // namespace
}  // namespace lorimend
