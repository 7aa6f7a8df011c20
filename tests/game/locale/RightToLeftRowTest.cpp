/*
 * Switches the language between Arabic and French and reads back what the row did to its
 * children's order or to its FlexLayout. The fixture builds the row inactive, so a test can add
 * layers or a layout before activating it. A row that does not wrap answers Arabic with reversed
 * children and a mirrored justify, while a wrapped one keeps both and sets the layout's
 * RightToLeft flag instead. Going back to French must restore the authored state.
 */
#include "game/locale/RightToLeftRow.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/RightToLeftFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

using L = LanguageCode;

class RightToLeftRowTest : public testing::RightToLeftFixture {
 protected:
  void SetUp() override {
    RightToLeftFixture::SetUp();
    row = &Root().AddChild("row", false);
    for (const char* name : {"icon", "label", "switch"}) row->AddChild(name);
    row->Add<RightToLeftRow>();
  }

  // Joins the child names in sibling order with a space after each, which is why the expected
  // strings end in a space.
  std::string Order() const {
    std::string order;
    for (size_t index = 0; index < row->ChildCount(); ++index) order += row->Child(index).Name() + " ";
    return order;
  }

  Node* row = nullptr;
};

TEST_F(RightToLeftRowTest, StandsReversedExactlyWhileARightToLeftLanguageIsCurrent) {
  row->SetActive(true);
  EXPECT_EQ(Order(), "icon label switch ");
  loc->SetLanguage(L::AR);
  EXPECT_EQ(Order(), "switch label icon ");
  // Setting Arabic twice must not reverse the row a second time, which would bring the authored
  // order back.
  loc->SetLanguage(L::AR);
  EXPECT_EQ(Order(), "switch label icon ");
  loc->SetLanguage(L::FR);
  EXPECT_EQ(Order(), "icon label switch ");
}

// A card's face lies outside the layout and under the row's content; reversed over it, it would hide the content.
TEST_F(RightToLeftRowTest, LayersOutsideTheLayoutKeepTheirPlaces) {
  Node& face = row->AddChild("face");
  face.Add<FlexItem>().SetIgnoreLayout(true);
  face.SetAsFirstSibling();
  row->AddChild("rim").Add<FlexItem>().SetIgnoreLayout(true);
  // Child 2 is the label here (face, icon, label, switch, rim), so the ignored rim ends up between
  // two laid-out children. Arabic then swaps only slots 1, 2 and 4, while face and rim hold slots
  // 0 and 3.
  row->Child(2).SetAsLastSibling();
  EXPECT_EQ(Order(), "face icon switch rim label ");
  row->SetActive(true);
  loc->SetLanguage(L::AR);
  EXPECT_EQ(Order(), "face label switch rim icon ");
  loc->SetLanguage(L::FR);
  EXPECT_EQ(Order(), "face icon switch rim label ");
}

TEST_F(RightToLeftRowTest, APackedRowPacksToTheOtherEndAndACentredOneStays) {
  struct Case {
    FlexJustify authored;
    FlexJustify rightToLeft;
  };
  for (auto [authored, rightToLeft] : {Case{FlexJustify::Start, FlexJustify::End},
                                       {FlexJustify::End, FlexJustify::Start},
                                       {FlexJustify::Centre, FlexJustify::Centre}}) {
    Node& packed = SceneManager::Get().Active()->Root().AddChild("packed", false);
    auto& layout = packed.Add<FlexLayout>(FlexDirection::Row);
    layout.SetJustify(authored);
    packed.Add<RightToLeftRow>();
    packed.SetActive(true);
    loc->SetLanguage(L::AR);
    EXPECT_EQ(layout.Justify(), rightToLeft);
    // Ending in French lets the next case's row start from a left-to-right language.
    loc->SetLanguage(L::FR);
    EXPECT_EQ(layout.Justify(), authored);
  }
}

// Reversed, a grid's first line would hold its last packs; it keeps its order and reads each line from the right.
TEST_F(RightToLeftRowTest, AWrappedRowKeepsItsOrderAndReadsEachLineFromTheRight) {
  auto& layout = row->Add<FlexLayout>(FlexDirection::Row);
  layout.SetWrap(true);
  layout.SetJustify(FlexJustify::Start);
  row->SetActive(true);
  loc->SetLanguage(L::AR);
  EXPECT_EQ(Order(), "icon label switch ");
  EXPECT_TRUE(layout.RightToLeft());
  EXPECT_EQ(layout.Justify(), FlexJustify::Start);
  loc->SetLanguage(L::FR);
  EXPECT_FALSE(layout.RightToLeft());
}

TEST_F(RightToLeftRowTest, CatchesUpOnAChangeMadeWhileItWasHidden) {
  row->SetActive(true);
  row->SetActive(false);
  loc->SetLanguage(L::AR);
  // The hidden row still has its old order; the reversal happens on activation.
  EXPECT_EQ(Order(), "icon label switch ");
  row->SetActive(true);
  EXPECT_EQ(Order(), "switch label icon ");
}

}  // namespace
}  // namespace lorimend
