/*
 * Builds small node trees, lets a frame lay them out and compares the resulting rectangles with
 * figures worked out by hand. Sized stands in for real content by reporting chosen sizes, Flex and
 * Child hold the settings for a container and its items, and the fixture's helpers apply them to
 * nodes. Expected rectangles are measured from the container's upper left corner with y pointing
 * down, whereas world rectangles have y pointing up. Further tests cover fitters, wrapped labels,
 * bad sizes and the number of rebuilds that a change costs.
 */
#include "testing/UiScene.h"

#include <cmath>
#include "engine/text/Label.h"
#include "engine/ui/layout/AspectFitter.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexLayout.h"
#include "testing/LogCapture.h"

namespace lorimend {
namespace {

// Reports a fixed preferred size, or, given an area, wraps like text: the narrower, the taller.
class Sized : public Component, public ILayoutElement {
 public:
  Sized(Vec2 preferred, float area = 0) : _preferred(preferred), _area(area) {}
  LayoutSizes LayoutWidth() override { return {0, _preferred.x, 0}; }
  LayoutSizes LayoutHeight(float width) override {
    // Without an area, or before a width is known, the fixed height applies; the width check also
    // avoids a division by zero. An area of 5600 at width 280 gives a height of 20.
    return {0, _area > 0 && width > 0 ? _area / width : _preferred.y, 0};
  }
  void SetArea(float area) {
    _area = area;
    // The new area alone would go unnoticed: this call reports that the node's sizes changed, so
    // that the next frame lays it out again.
    ILayoutElement::Changed(GetNode());
  }

 private:
  Vec2 _preferred;
  float _area;
};

// Table rows fill this by position, so a field added in the middle would shift the values after it
// into the wrong settings.
struct Child {
  Vec2 preferred;
  // Free space is split by grow: 300 units at weights 1 and 3 give 75 and 225. Overflow is split
  // by shrink times size: two children of 200 in 300 overflow by 100, and weights 1 and 3 take 25
  // and 75 from them, leaving 175 and 125.
  float grow = 0, shrink = 1;
  std::optional<FlexAlign> alignSelf = {};
  // Space that a capped child cannot take goes to the others. Two equal growers in 300 would get
  // 150 each; with one capped at 50, the other gets 250.
  std::optional<Vec2> maxSize = {};
  // A part of the container's inner length, used as the starting size before growing. Of 280,
  // shares of 0.25 and 0.5 give 70 and 140; the 70 left over goes to the first child, which grows
  // to 140.
  std::optional<float> basisShare = {};
  // Zero is a real share and makes the child 0 wide, unlike an empty optional, which leaves the
  // preferred width in force.
  std::optional<float> widthShare = {};
  std::optional<float> heightShare = {};
};

// Designated initialisers must follow the order of declaration, so moving a field here breaks the
// table rows that name it.
struct Flex {
  FlexDirection direction = FlexDirection::Row;
  // Two children of 50 in 300 leave 200 free. SpaceAround gives each 100, half on either side, so
  // they start at 50 and 200. SpaceBetween puts nothing at the ends: three children leave 150,
  // hence two gaps of 75 and starts at 0, 125 and 250.
  FlexJustify justify = FlexJustify::Start;
  FlexAlign align = FlexAlign::Start;
  bool wrap = false;
  // The order is left, right, bottom, top: {5, 7, 9, 11} puts the first child at x 5 and, measured
  // downwards, y 11.
  Insets padding = {};
  float gap = 0;
  // Start then means the right edge: with 15 of padding there, a first child of 100 in a width of
  // 300 sits at 300 - 15 - 100 = 185. Columns are unaffected.
  bool rightToLeft = false;
};

class LayoutTest : public testing::UiScene {
 protected:
  Node& Container(Vec2 size, const Flex& setup) {
    Node& node = canvasNode->AddChild("container");
    node.Place({0, 0}, size, {0, 0});
    auto& flex = node.Add<FlexLayout>(setup.direction);
    flex.SetJustify(setup.justify);
    flex.SetAlignItems(setup.align);
    flex.SetWrap(setup.wrap);
    flex.SetPadding(setup.padding);
    flex.SetGap(setup.gap);
    flex.SetRightToLeft(setup.rightToLeft);
    return node;
  }
  // Sized supplies the measured size and FlexItem the rules that bend it. Unset optionals are
  // passed on as they are, so the item's own default handling is under test too.
  Node& AddChild(Node& container, const Child& child) {
    Node& node = container.AddChild("child");
    node.Add<Sized>(child.preferred);
    auto& item = node.Add<FlexItem>();
    item.SetGrow(child.grow);
    item.SetShrink(child.shrink);
    item.SetAlignSelf(child.alignSelf);
    item.SetMaxSize(child.maxSize);
    item.SetBasisShare(child.basisShare);
    item.SetWidthShare(child.widthShare);
    item.SetHeightShare(child.heightShare);
    return node;
  }
  // x from the container's left edge, y down from its top edge.
  static Rect Placed(const Node& child) {
    Rect outer = child.Parent()->WorldRect(), rect = child.WorldRect();
    // World y is a lower edge, so the distance from the top is what remains above the child: in a
    // container from 0 to 200, a child 20 high at y 180 gives 200 - 180 - 20 = 0.
    return {rect.x - outer.x, outer.y + outer.height - rect.y - rect.height, rect.width, rect.height};
  }
  static std::vector<Rect> PlacedChildren(const Node& container) {
    std::vector<Rect> rects;
    for (size_t index = 0; index < container.ChildCount(); ++index) rects.push_back(Placed(container.Child(index)));
    return rects;
  }
};

TEST_F(LayoutTest, FlexBoxPlacesChildren) {
  struct Case {
    const char* name;
    Flex setup;
    std::vector<Child> children;
    std::vector<Rect> expected;
  };
  const Vec2 small{50, 20}, wide{100, 30};
  const Case cases[] = {
      {"row from the start", {}, {{small}, {wide}}, {{0, 0, 50, 20}, {50, 0, 100, 30}}},
      {"column from the top",
       {.direction = FlexDirection::Column},
       {{small}, {wide}},
       {{0, 0, 50, 20}, {0, 20, 100, 30}}},
      {"padding and gap",
       {.padding = {5, 7, 9, 11}, .gap = 10},
       {{small}, {wide}},
       {{5, 11, 50, 20}, {65, 11, 100, 30}}},
      {"centred", {.justify = FlexJustify::Centre}, {{small}, {wide}}, {{75, 0, 50, 20}, {125, 0, 100, 30}}},
      {"at the end", {.justify = FlexJustify::End}, {{small}, {wide}}, {{150, 0, 50, 20}, {200, 0, 100, 30}}},
      {"space between",
       {.justify = FlexJustify::SpaceBetween},
       {{small}, {small}, {small}},
       {{0, 0, 50, 20}, {125, 0, 50, 20}, {250, 0, 50, 20}}},
      {"space around", {.justify = FlexJustify::SpaceAround}, {{small}, {small}}, {{50, 0, 50, 20}, {200, 0, 50, 20}}},
      {"aligned across",
       {.align = FlexAlign::Centre},
       {{small}, {small, 0, 1, FlexAlign::End}, {small, 0, 1, FlexAlign::Stretch}},
       {{0, 90, 50, 20}, {50, 180, 50, 20}, {100, 0, 50, 200}}},
      {"grow shares the free space", {}, {{{0, 20}, 1}, {{0, 20}, 3}}, {{0, 0, 75, 20}, {75, 0, 225, 20}}},
      {"a grown child stops at its maximum",
       {},
       {{{0, 20}, 1, 1, {}, Vec2{50, 100}}, {{0, 20}, 1}},
       {{0, 0, 50, 20}, {50, 0, 250, 20}}},
      {"shrink by weight and size", {}, {{{200, 20}, 0, 1}, {{200, 20}, 0, 3}}, {{0, 0, 175, 20}, {175, 0, 125, 20}}},
      {"a child that does not shrink",
       {},
       {{{200, 20}, 0, 0}, {{200, 20}, 0, 1}},
       {{0, 0, 200, 20}, {200, 0, 100, 20}}},
      {"wrapping onto lines",
       {.wrap = true, .gap = 10},
       {{wide}, {wide}, {{100, 20}}, {wide}},
       {{0, 0, 100, 30}, {110, 0, 100, 30}, {0, 40, 100, 20}, {110, 40, 100, 30}}},
      // Each line starts at the right with its own first child; the lines keep their order.
      {"wrapped lines from the right",
       {.wrap = true, .padding = {5, 15, 0, 0}, .gap = 10, .rightToLeft = true},
       {{wide}, {wide}, {{100, 20}}, {wide}},
       {{185, 0, 100, 30}, {75, 0, 100, 30}, {185, 40, 100, 20}, {75, 40, 100, 30}}},
      {"from the right, packed to the start",
       {.rightToLeft = true},
       {{small}, {wide}},
       {{250, 0, 50, 20}, {150, 0, 100, 30}}},
      {"from the right, packed to the end",
       {.justify = FlexJustify::End, .rightToLeft = true},
       {{small}, {wide}},
       {{100, 0, 50, 20}, {0, 0, 100, 30}}},
      {"from the right, centred",
       {.justify = FlexJustify::Centre, .wrap = true, .gap = 10, .rightToLeft = true},
       {{wide}, {wide}, {wide}},
       {{155, 0, 100, 30}, {45, 0, 100, 30}, {100, 40, 100, 30}}},
      // Shares of the inner size, inside padding 10 + 10 across and 0 + 40 down: 280 by 160.
      {"a basis share grows from its part of the row",
       {.padding = {10, 10, 40, 0}},
       {{{0, 20}, 1, 1, {}, {}, 0.25f}, {{0, 20}, 0, 1, {}, {}, 0.5f}},
       {{10, 0, 140, 20}, {150, 0, 140, 20}}},
      {"width and height shares in a row",
       {.padding = {10, 10, 40, 0}},
       {{{5, 5}, 0, 1, {}, {}, {}, 0.5f, 1.f}, {{5, 5}, 0, 1, {}, {}, {}, 0.f}},
       {{10, 0, 140, 160}, {150, 0, 0, 5}}},
      {"a width share across a column",
       {.direction = FlexDirection::Column, .padding = {10, 10, 40, 0}},
       {{{5, 5}, 0, 1, {}, {}, {}, 0.5f, 0.25f}},
       {{10, 0, 140, 40}}},
      {"a column ignores the reading direction",
       {.direction = FlexDirection::Column, .rightToLeft = true},
       {{small}, {wide}},
       {{0, 0, 50, 20}, {0, 20, 100, 30}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Node& container = Container({300, 200}, test.setup);
    for (const Child& child : test.children) AddChild(container, child);
    frames.Step();
    EXPECT_EQ(PlacedChildren(container), test.expected);
    Layout::ForceRebuild(container);  // laying out again changes nothing
    EXPECT_EQ(PlacedChildren(container), test.expected);
    container.Destroy();
    frames.Step();
  }
}

TEST_F(LayoutTest, AColumnStretchesWrappedTextAndTheFitterTakesItsHeight) {
  Node& column = Container(
      {300, 0}, {.direction = FlexDirection::Column, .align = FlexAlign::Stretch, .padding = {10, 10, 5, 5}, .gap = 4});
  // Fits the height and leaves the width at 300, so the inner width of 280 is settled before the
  // text is asked for its height.
  column.Add<ContentSizeFitter>(false, true);
  column.AddChild("text").Add<Sized>(Vec2{1000, 20}, 5600.f);  // 280 wide: 20 high
  Node& row = column.AddChild("row");
  row.Add<FlexLayout>(FlexDirection::Row).SetAlignItems(FlexAlign::Start);
  AddChild(row, {{40, 30}});
  AddChild(row, {{40, 50}});
  frames.Step();
  // The row starts at 5 + 20 + 4 = 29 and is as high as its taller child, 50. Stretching gives the
  // text 280 units, whatever its preferred width of 1000.
  EXPECT_EQ(PlacedChildren(column), (std::vector<Rect>{{10, 5, 280, 20}, {10, 29, 280, 50}}));
  EXPECT_EQ(column.Size(), Vec2(300, 5 + 20 + 4 + 50 + 5));
  EXPECT_EQ(PlacedChildren(row), (std::vector<Rect>{{0, 0, 40, 30}, {40, 0, 40, 50}}));
}

TEST_F(LayoutTest, ALabelGrowsItsColumnAsItsTextGrows) {
  Node& column = Container({400, 0}, {.direction = FlexDirection::Column, .align = FlexAlign::Stretch});
  column.Add<ContentSizeFitter>(false, true);
  auto& label = column.AddChild("message").Add<Label>();
  label.SetFontSize(40);
  label.SetWrap(true);
  label.SetText("One line");
  frames.Step();
  float oneLine = column.Size().y;
  EXPECT_GT(oneLine, 0);
  EXPECT_EQ(oneLine, label.PreferredHeight(400));
  label.SetText("A message long enough to wrap onto a few lines of this narrow column");
  frames.Step();
  // More than twice the height of one line means at least a third line. Without padding the label
  // gets the full 400, so both heights must agree.
  EXPECT_GT(column.Size().y, 2 * oneLine);
  EXPECT_EQ(column.Size().y, label.PreferredHeight(400));
}

TEST_F(LayoutTest, LeavesOutInactiveAndIgnoredChildren) {
  Node& container = Container({300, 200}, {});
  AddChild(container, {{50, 20}});
  Node& hidden = AddChild(container, {{50, 20}});
  Node& free = AddChild(container, {{50, 20}});
  AddChild(container, {{50, 20}});
  free.Place({1, 1}, {10, 10}, {-5, -5});
  free.Get<FlexItem>()->SetIgnoreLayout(true);
  hidden.SetActive(false);
  frames.Step();
  // An inactive child keeps its index but takes no space: index 3 follows the first child at x 50,
  // and moves to 100 once the hidden one returns.
  EXPECT_EQ(Placed(container.Child(3)), (Rect{50, 0, 50, 20}));
  // The ignored child keeps its own placement, 5 units in from the upper right corner: 300 - 10 -
  // 5 = 285.
  EXPECT_EQ(Placed(free), (Rect{285, 5, 10, 10}));
  hidden.SetActive(true);
  frames.Step();
  EXPECT_EQ(Placed(container.Child(3)), (Rect{100, 0, 50, 20}));
}

TEST_F(LayoutTest, ABadSizeIsLoggedAndCountsAsNothing) {
  testing::LogCapture log;
  Node& container = Container({300, 200}, {});
  AddChild(container, {{std::nanf(""), 20}});
  Node& next = AddChild(container, {{50, 20}});
  frames.Step();
  EXPECT_TRUE(log.Contains("[Layout] Sized on 'canvas/container/child' reports a size of nan; using 0"));
  // Since the bad width counts as 0, the next child starts at x 0; a nan carried into the running
  // position would spoil it for the children that follow.
  EXPECT_EQ(Placed(next), (Rect{0, 0, 50, 20}));
}

TEST_F(LayoutTest, RelaysOnlyWhatChanged) {
  // Returns the number of rebuilds caused by one changed text among the given number of messages,
  // after checking that the layout came out right.
  auto history = [&](int messages) {
    Node& content = Container({600, 0}, {.direction = FlexDirection::Column, .align = FlexAlign::Stretch});
    content.Add<ContentSizeFitter>(false, true);
    std::vector<Sized*> texts;
    std::vector<Node*> glows;
    for (int index = 0; index < messages; ++index) {
      Node& message = content.AddChild("message");
      message.Add<FlexLayout>(FlexDirection::Row).SetPadding({10, 10, 10, 10});
      Node& text = message.AddChild("text");
      // The text is 600 - 20 = 580 wide, so this area makes it 40 high, and padding brings the
      // message to 60. Doubling the area later adds 40.
      texts.push_back(&text.Add<Sized>(Vec2{580, 0}, 580.f * 40));
      text.Add<FlexItem>().SetGrow(1);
      Node& glow = message.AddChild("glow");  // outside the message's layout
      glow.Add<FlexItem>().SetIgnoreLayout(true);
      glows.push_back(&glow);
    }
    frames.Step();
    EXPECT_EQ(content.Size().y, messages * 60.f);

    uint64_t before = Layout::RebuildCount();
    glows[0]->SetSize({90, 90});
    frames.Step();
    EXPECT_EQ(Layout::RebuildCount(), before);  // nothing that layout places changed

    texts[messages / 2]->SetArea(580.f * 80);
    frames.Step();
    EXPECT_EQ(content.Size().y, messages * 60.f + 40);
    // The changed message is in the middle, so the last one must move down by 40 even though it is
    // not rebuilt itself.
    EXPECT_EQ(Placed(content.Child(messages - 1)).y, (messages - 1) * 60.f + 40);
    uint64_t cost = Layout::RebuildCount() - before;
    content.Destroy();
    frames.Step();
    return cost;
  };
  uint64_t few = history(10);
  // Equal costs for 10 and 500 messages show that the work does not grow with the length of the
  // history.
  EXPECT_EQ(history(500), few);
  EXPECT_EQ(few, 2u);  // the history and the message that changed
}

TEST_F(LayoutTest, ForceRebuildLaysOutWithinTheFrame) {
  Node& container = Container({300, 200}, {});
  frames.Step();
  Node& child = AddChild(container, {{50, 20}});
  // No frame passes between adding the child and reading its rectangle, so the call must finish
  // the layout before it returns.
  Layout::ForceRebuild(container);
  EXPECT_EQ(Placed(child), (Rect{0, 0, 50, 20}));
}

TEST_F(LayoutTest, AspectFitterKeepsTheRatio) {
  struct Case {
    AspectMode mode;
    Vec2 size, expected;
  };
  const Vec2 parentSize{400, 100};
  // The ratio of 2 is width over height. In a parent of 400 by 100, fitting inside is bound by the
  // height and gives 200 by 100, while enveloping is bound by the width and gives 400 by 200.
  for (auto [mode, size, expected] : {Case{AspectMode::WidthControlsHeight, {200, 10}, {200, 100}},
                                      {AspectMode::HeightControlsWidth, {10, 50}, {100, 50}},
                                      {AspectMode::FitInParent, {10, 10}, {200, 100}},
                                      {AspectMode::EnvelopeParent, {10, 10}, {400, 200}}}) {
    Node& parent = canvasNode->AddChild("parent");
    parent.Place({0, 0}, parentSize);
    Node& node = parent.AddChild("node");
    node.SetSize(size);
    node.Add<AspectFitter>(mode, 2.f);
    frames.Step();
    EXPECT_EQ(node.Size(), expected);
    parent.SetSize({100, 100});  // the parent follows only where the mode says so
    frames.Step();
    if (mode == AspectMode::FitInParent) EXPECT_EQ(node.Size(), Vec2(100, 50));
    if (mode == AspectMode::EnvelopeParent) EXPECT_EQ(node.Size(), Vec2(200, 100));
    parent.Destroy();
    frames.Step();
  }
  testing::LogCapture log;
  canvasNode->AddChild("bad").Add<AspectFitter>(AspectMode::FitInParent, 0.f);
  // The ratio is checked as the component is added, so the message is there without a frame step.
  EXPECT_TRUE(log.Contains("[AspectFitter] A ratio must be a positive number, not 0"));
}

}  // namespace
}  // namespace lorimend
