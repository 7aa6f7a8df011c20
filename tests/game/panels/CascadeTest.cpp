/*
 * Shows and hides a panel built from plain nodes and checks the items its cascade gathers, the
 * pose they start from and the state they are left in. Each fixture test fills the panel before
 * Show(), then steps simulated time past the open or the close. The gap test needs no scene,
 * because it calls static functions.
 */
#include "PanelScene.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/layout/FlexLayout.h"

namespace lorimend {
namespace {

using testing::PanelA;

class CascadeTest : public testing::PanelScene {
 protected:
  // A cascading panel: a full-screen backdrop and whatever the test adds under it.
  PanelA& AddPanel() {
    // The root starts inactive, so the flag and the children are in place before Show() brings the
    // panel up.
    Node& root = canvasNode->AddChild("panel", false);
    root.Stretch();
    auto& panel = root.Add<PanelA>();
    panel.useCascadeEffect = true;
    Node& backdrop = root.AddChild("backdrop");
    backdrop.Stretch();
    backdrop.Add<Image>();
    return panel;
  }
  static Node& Drawn(Node& parent, const char* name, Vec2 position = {0, 0}) {
    Node& node = parent.AddChild(name);
    node.Place({0.5f, 0.5f}, {200, 100}, position);
    node.Add<Image>();
    return node;
  }
};

TEST(CascadeGaps, ShrinkWithTheElementCount) {
  struct Case {
    int count;
    float open, close;
  };
  // Up to five items the gaps stay at their full size. Twenty gaps of 0.0325 add up to 0.65, where
  // the full 0.07 would stretch to 1.4.
  for (auto [count, open, close] : {Case{0, 0.07f, 0.04f}, {5, 0.07f, 0.04f}, {20, 0.0325f, 0.018f}}) {
    EXPECT_FLOAT_EQ(PanelCascade::OpenGap(count), open) << count;
    EXPECT_FLOAT_EQ(PanelCascade::CloseGap(count), close) << count;
  }
}

TEST_F(CascadeTest, ASingleCardIsTheBoostedHeroAndItsChildrenFollow) {
  PanelA& panel = AddPanel();
  Node& card = Drawn(panel.GetNode(), "card", {0, 100});
  for (const char* name : {"a", "b", "c"}) Drawn(card, name);
  panel.Show();

  EXPECT_EQ(panel.Cascade().Hero(), &card);
  ASSERT_EQ(panel.Cascade().Items().size(), 5u);  // backdrop, card, a, b, c
  EXPECT_TRUE(panel.Cascade().Items()[0].IsBackground);
  // Show() applies the start pose at once: no frame has been stepped yet, so these are the values
  // before any motion.
  EXPECT_NEAR(card.Scale().x, 0.73f, 1e-4f);
  EXPECT_NEAR(card.Scale().y, 0.3925f, 1e-4f);
  EXPECT_NEAR(card.AnchoredPosition().y, 100 - 48.6f, 1e-3f);
  EXPECT_FLOAT_EQ(card.Get<CanvasGroup>()->Alpha(), 0);

  frames.StepSeconds(1.5);
  EXPECT_FALSE(panel.Cascade().Running());
  EXPECT_EQ(card.Scale(), Vec2(1, 1));
  EXPECT_EQ(card.AnchoredPosition(), Vec2(0, 100));
  EXPECT_FLOAT_EQ(card.Get<CanvasGroup>()->Alpha(), 1);
}

TEST_F(CascadeTest, LayoutGroupsSplitUpToTheBudgetAndTheirChildrenStayInPlace) {
  PanelA& panel = AddPanel();
  Node* parent = &panel.GetNode();
  for (const char* name : {"outer", "middle", "inner"}) {
    Node& group = parent->AddChild(name);
    group.Place({0.5f, 0.5f}, {400, 400});
    group.Add<FlexLayout>();
    Drawn(group, "leaf");
    // Nesting makes each group a sibling of the previous group's leaf, so outer and middle have
    // two children each.
    parent = &group;
  }
  Node& lonely = panel.GetNode().AddChild("lonely");
  lonely.Place({0.5f, 0.5f}, {100, 100});
  lonely.Add<FlexLayout>();
  Drawn(lonely, "only");
  panel.Show();

  std::vector<std::string> names;
  for (const CascadeItem& item : panel.Cascade().Items()) names.push_back(item.Transform->Name());
  // outer and middle split; inner is past the budget; a group of one is not split.
  EXPECT_EQ(names, (std::vector<std::string>{"backdrop", "leaf", "leaf", "inner", "lonely"}));
  // Item 1 is outer's leaf, which its layout positions, so the cascade must not move it. Item 4 is
  // lonely taken whole, which no layout holds.
  EXPECT_FALSE(panel.Cascade().Items()[1].AllowMove);
  EXPECT_TRUE(panel.Cascade().Items()[4].AllowMove);
}

TEST_F(CascadeTest, CloseFinishesWhenItHasRunAndShowDuringItCancelsIt) {
  PanelA& panel = AddPanel();
  Drawn(panel.GetNode(), "one", {-200, 0});
  Node& two = Drawn(panel.GetNode(), "two", {200, 0});
  panel.Show();
  frames.StepSeconds(1.5);

  panel.Hide();
  panel.Hide();  // ignored while closing
  EXPECT_TRUE(panel.IsVisible());
  frames.StepSeconds(0.1);
  panel.Show();
  EXPECT_TRUE(panel.IsVisible());
  // Long enough for the interrupted close to have ended too, so a hide that was not cancelled
  // would show up in the count below.
  frames.StepSeconds(1.5);
  EXPECT_EQ(panel.hides, 0);
  EXPECT_EQ(two.Scale(), Vec2(1, 1));

  panel.Hide();
  // At 0.2 seconds the close is still running and the node must stay active; the next step brings
  // it to 0.5, past the end.
  frames.StepSeconds(0.2);
  EXPECT_TRUE(panel.GetNode().ActiveSelf());
  frames.StepSeconds(0.3);
  EXPECT_FALSE(panel.GetNode().ActiveSelf());
  EXPECT_EQ(panel.hides, 1);
  EXPECT_EQ(two.Scale(), Vec2(1, 1));  // hidden with its authored look
  EXPECT_FLOAT_EQ(two.Get<CanvasGroup>()->Alpha(), 1);
}

TEST_F(CascadeTest, SwitchingAClosingPanelOffStillFinishesTheHide) {
  PanelA& panel = AddPanel();
  Drawn(panel.GetNode(), "one");
  Drawn(panel.GetNode(), "two");
  panel.Show();
  frames.StepSeconds(1.5);
  panel.Hide();
  frames.Step();
  // An inactive panel cannot play its close to the end, so the pending hide has to complete here,
  // and exactly once.
  panel.GetNode().SetActive(false);
  frames.Step();
  EXPECT_EQ(panel.hides, 1);
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_FALSE(panel.Cascade().Hiding());
}

}  // namespace
}  // namespace lorimend
