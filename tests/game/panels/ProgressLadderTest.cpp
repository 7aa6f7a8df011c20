/*
 * Checks a ladder that turns completed chapters into a bar's fill and lights the notches the fill
 * reaches. A chapter count and total give a target fill; an active ladder tweens to it from the
 * previous chapter's fill, while an inactive one jumps. Each checkpoint's fill comes from its
 * chapter ordinal when the ordinals match the notches, and otherwise from where the notch sits in
 * the layout. The ladder is built inactive, so a test adds its notches and ordinals first and then
 * wakes it.
 */
#include "game/panels/ProgressLadder.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

// Wide enough for easy shares: a notch 20 wide covers 0.02 of the bar.
constexpr float BAR_WIDTH = 1000;
// How long the tests wait for a fill to land on its target or a punch to settle.
constexpr float TWEEN_SECONDS = 1;

class ProgressLadderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("ladder", [](Scene&) {});
    SceneManager::Get().LoadNow("ladder");
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    root = &canvas.AddChild("ladder", false);
    root->Place({0.5f, 0.5f}, {BAR_WIDTH, 40});
    ladder = &root->Add<ProgressLadder>();
    Node& bar = root->AddChild("fill");
    bar.Stretch();
    auto& fill = bar.Add<Image>();
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    ladder->toFill = &fill;
  }

  // A notch at a share of the bar's width, with its two looks named as the authors name them.
  Node& AddNotch(int level, float share, const std::string& onName = "box on", const std::string& offName = "box off") {
    Node& notch = root->AddChild("notch" + std::to_string(level));
    // Both anchors sit on the same share and the pivot is at the left edge, so the notch runs from
    // the share to share + 0.02.
    notch.SetAnchors({share, 0.5f}, {share, 0.5f});
    notch.SetPivot({0, 0.5f});
    notch.SetSizeDelta({20, 20});
    // An empty name leaves that look out, for tests that put it somewhere else.
    if (!onName.empty()) notch.AddChild(onName);
    if (!offName.empty()) notch.AddChild(offName);
    ladder->levels[level].barNotchGlow = &notch;
    return notch;
  }

  void AddNotchesAtOrdinals() {
    // All notches sit at 0.99, so a fill read from the layout would stand out from one worked out
    // from the ordinals.
    for (int level = 0; level < ProgressLadder::DefaultCheckpointCount; ++level) AddNotch(level, 0.99f);
    ladder->checkpointChapterOrdinals = {1, 3, 5, 7, 9, 11};
  }

  float Fill() const { return ladder->toFill->FillAmount(); }

  testing::SteppedFrames frames;
  Node* root = nullptr;
  ProgressLadder* ladder = nullptr;
};

TEST_F(ProgressLadderTest, ChaptersMapOntoTheBarFromTheStubToFull) {
  root->SetActive(true);
  struct Case {
    int completed, total;
    float start, target;
  };
  // The fill is (completed - 1) / (total - 1), held to at least 0.035. 5 of 11 gives 4 / 10 = 0.4
  // and starts from chapter 4's 0.3; 1 of 11 gives 0 and so the stub. A total of 0 also gives the
  // stub.
  for (auto [completed, total, start, target] :
       {Case{5, 11, 0.3f, 0.4f}, Case{1, 11, 0.035f, 0.035f}, Case{0, 11, 0.035f, 0.035f}, Case{11, 11, 0.9f, 1},
        Case{3, 0, 0.035f, 0.035f}}) {
    ladder->SetProgressByChapter(completed, total, true);
    // Read before any frame runs: the call itself puts the bar at the start value, whatever fill
    // the case before left.
    EXPECT_NEAR(Fill(), start, 1e-5f) << completed << "/" << total;
    frames.StepSeconds(TWEEN_SECONDS);
    EXPECT_NEAR(Fill(), target, 1e-5f) << completed << "/" << total;
  }
}

TEST_F(ProgressLadderTest, OrdinalsPlaceTheNotchesAndOnlyTheNewlyReachedOnePunches) {
  AddNotchesAtOrdinals();
  root->SetActive(true);
  frames.Step(2);
  ladder->SetProgressByChapter(5, 11, true);
  std::vector<float> fills;
  for (int level = 0; level < ProgressLadder::DefaultCheckpointCount; ++level) {
    fills.push_back(ladder->GetCheckpointFill(level));
  }
  // The same mapping applied to the ordinals: 3 of 11 gives 2 / 10 = 0.2, and ordinal 1 falls on
  // the stub.
  std::vector<float> expected{0.035f, 0.2f, 0.4f, 0.6f, 0.8f, 1};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(fills[i], expected[i], 1e-5f) << i;
  // The bar has only just started from 0.3, short of this notch's 0.4, so it isn't lit yet.
  EXPECT_TRUE(ladder->CheckpointOffVisual(2)->ActiveSelf());
  frames.StepSeconds(0.45);
  // The third notch is lit and swelling; the first two were reached before and keep still.
  EXPECT_TRUE(ladder->CheckpointOnVisual(2)->ActiveSelf());
  EXPECT_FALSE(ladder->CheckpointOffVisual(2)->ActiveSelf());
  EXPECT_FALSE(ladder->CheckpointOnVisual(3)->ActiveSelf());
  EXPECT_NE(ladder->levels[2].barNotchGlow->Scale().x, 1);
  EXPECT_EQ(ladder->levels[1].barNotchGlow->Scale().x, 1);
  frames.StepSeconds(TWEEN_SECONDS);
  EXPECT_FLOAT_EQ(ladder->levels[2].barNotchGlow->Scale().x, 1);
}

TEST_F(ProgressLadderTest, AFillJustShortOfACheckpointLightsIt) {
  AddNotchesAtOrdinals();
  root->SetActive(true);
  ladder->SetProgressByChapter(5, 11, false);
  // The tolerance lies between these two gaps: 0.00005 short still counts as reached, 0.001 short
  // doesn't. Below the first checkpoint's 0.035 the answer is -1, not 0.
  EXPECT_EQ(ladder->CompletedIndexForFill(0.4f - 0.00005f), 2);
  EXPECT_EQ(ladder->CompletedIndexForFill(0.4f - 0.001f), 1);
  EXPECT_EQ(ladder->CompletedIndexForFill(0), -1);
}

TEST_F(ProgressLadderTest, WithoutMatchingOrdinalsTheNotchesSitWhereTheLayoutPutsThem) {
  for (int level = 0; level < ProgressLadder::DefaultCheckpointCount; ++level) AddNotch(level, 0.1f + 0.15f * level);
  // Two ordinals can't cover the notches, so they are ignored and the positions decide: notch 2 is
  // at 0.1 + 0.15 * 2 = 0.4.
  ladder->checkpointChapterOrdinals = {1, 3};
  root->SetActive(true);
  frames.Step();
  ladder->SetProgressByChapter(5, 11, false);
  EXPECT_NEAR(ladder->GetCheckpointFill(0), 0.1f, 1e-4f);
  EXPECT_NEAR(ladder->GetCheckpointFill(2), 0.4f, 1e-4f);
  // Filling from the right, the bar meets the right edge first: 1 - (0.1 + 0.02) = 0.88.
  ladder->toFill->SetFillOrigin(Image::FillOrigin::Right);
  // Mirrored, and measured at the notch's right edge.
  EXPECT_NEAR(ladder->GetCheckpointFill(0), 1 - (0.1f + 20 / BAR_WIDTH), 1e-4f);
}

TEST_F(ProgressLadderTest, AnInactiveLadderJumpsToTheTargetWithoutAPunch) {
  AddNotchesAtOrdinals();
  ladder->SetProgressByChapter(5, 11, true);
  EXPECT_FLOAT_EQ(Fill(), 0.4f);
  EXPECT_FALSE(ladder->IsFilling());
  // Waking afterwards must not make up for the missed punch: the third notch was already reached
  // by the jump.
  root->SetActive(true);
  frames.StepSeconds(0.1);
  EXPECT_EQ(ladder->levels[2].barNotchGlow->Scale().x, 1);
}

TEST_F(ProgressLadderTest, NotchLooksAreFoundByNameIgnoringCaseAndAmongSiblings) {
  Node& upper = AddNotch(0, 0.1f, "Box On", "BOX OFF");
  // A notch that is its own "off" look finds its "on" look beside it.
  Node& off = AddNotch(1, 0.5f, "", "");
  off.SetName("box off");
  // A child of the ladder's root, not of the notch, so it is found only by looking among the
  // notch's siblings.
  Node& on = root->AddChild("box on");
  root->SetActive(true);
  EXPECT_EQ(ladder->CheckpointOnVisual(0), upper.FindChildPath("Box On"));
  EXPECT_EQ(ladder->CheckpointOffVisual(0), upper.FindChildPath("BOX OFF"));
  EXPECT_EQ(ladder->CheckpointOffVisual(1), &off);
  EXPECT_EQ(ladder->CheckpointOnVisual(1), &on);
}

}  // namespace
}  // namespace lorimend
