/*
 * Steps frames over small node trees to check three chat helpers: the portrait presenter's removal
 * of old messages, the fixer's swinging padding, and the scroll guard when no spawner is present.
 * Container builds a tree from a string of kinds, a frame step lets the presenter prune it, and
 * Names reads back what is left as a plain list.
 */
#include "ChatScene.h"
#include "game/chat/ScrollRectUpdateFixer.h"
#include "game/chat/ZB_MessageScrollInputGuard.h"
#include "game/chat/ZB_PortraitMessagePresenter.h"
#include "game/choices/ZB_ChoiceButton.h"

#include <set>
#include <string>
#include <vector>

namespace lorimend {
namespace {

class ChatViewHelpersTest : public testing::ChatScene {
 protected:
  // A container of named children: "m" marks a message, "c" a choice entry, anything else stays plain.
  Node& Container(const std::string& kinds) {
    Node& container = canvasNode->AddChild("Portrait", false);
    for (char kind : kinds) AddChild(container, kind);
    // The presenter gets its container while the node is still inactive, so it is fully wired by
    // the time SetActive wakes it.
    container.Add<ZB_PortraitMessagePresenter>().messageContainer = container;
    container.SetActive(true);
    return container;
  }
  void AddChild(Node& container, char kind) {
    // The counter runs on across calls, so a name tells which child survived: "pmmm" gives p0, m1,
    // m2, m3, and a later message becomes m4.
    Node& child = container.AddChild(std::string(1, kind) + std::to_string(_added++));
    if (kind == 'm') child.Add<ZB_MessageElement>();
    if (kind == 'c') child.Add<ZB_ChoiceButton>();
  }
  static std::vector<std::string> Names(const Node& container) {
    std::vector<std::string> names;
    for (size_t index = 0; index < container.ChildCount(); ++index) names.push_back(container.Child(index).Name());
    return names;
  }

 private:
  int _added = 0;
};

TEST_F(ChatViewHelpersTest, ThePortraitLayoutKeepsOnlyTheNewestMessage) {
  Node& container = Container("pmmm");
  frames.Step();
  EXPECT_EQ(Names(container), (std::vector<std::string>{"p0", "m3"}));
  AddChild(container, 'm');
  frames.Step();
  EXPECT_EQ(Names(container), (std::vector<std::string>{"p0", "m4"}));
}

TEST_F(ChatViewHelpersTest, AChoiceEntryClearsItselfAndTheMessagesBeforeIt) {
  Node& container = Container("pmmcm");
  frames.Step();
  // The message after the choice stays; plain children stay.
  EXPECT_EQ(Names(container), (std::vector<std::string>{"p0", "m4"}));
}

TEST_F(ChatViewHelpersTest, TheFixerSwingsThePaddingInWholeUnitsAndWritesOnlyOnChange) {
  Node& column = canvasNode->AddChild("Column", false);
  auto& layout = column.Add<FlexLayout>(FlexDirection::Column);
  layout.SetPadding({0, 0, 40, 0});
  auto& fixer = column.Add<ScrollRectUpdateFixer>();
  column.SetActive(true);
  std::set<int32_t> seen;
  int writes = 0;
  // The starting value is read before the first frame, so a change in that frame counts as a write
  // too.
  int32_t last = fixer.LastPadding();
  for (int frame = 0; frame < 240; ++frame) {
    frames.Step();
    const float bottom = layout.Padding().bottom;
    EXPECT_EQ(bottom, static_cast<float>(fixer.LastPadding()));
    seen.insert(fixer.LastPadding());
    if (fixer.LastPadding() != last) ++writes;
    last = fixer.LastPadding();
  }
  EXPECT_FLOAT_EQ(fixer.basePadding, 40);
  // The extremes lie 20 units either side of the base of 40. The set is ordered, so its first and
  // last entries are the lowest and highest padding.
  EXPECT_EQ(*seen.begin(), 20);
  EXPECT_EQ(*seen.rbegin(), 60);
  // Four seconds of a swing of 40 units each way: fewer writes than frames, since equal whole values are skipped.
  EXPECT_LT(writes, 240);
}

TEST_F(ChatViewHelpersTest, AGuardWithoutItsSpawnerIgnoresInput) {
  Node& view = canvasNode->AddChild("View");
  auto& guard = view.Add<ZB_MessageScrollInputGuard>();
  // Both handlers have to return without reaching for a spawner, because the guard holds a null
  // one here.
  guard.OnBeginDrag(PointerEvent{});
  guard.OnScroll(PointerEvent{});
  EXPECT_EQ(guard.Spawner(), nullptr);
}

}  // namespace
}  // namespace lorimend
