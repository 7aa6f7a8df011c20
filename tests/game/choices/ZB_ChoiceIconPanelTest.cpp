/*
 * Drives a panel that offers two options as icons: the tests hand it clips through Setup, then
 * read back its response slots, its log lines and the nodes it names as flight targets. Panel() is
 * the usual way in. It builds a clip from two options, creates the panel on its first call and
 * sets the same panel up again on later calls, so looped cases also check that nothing of the case
 * before stays visible. The fixture keeps the clip, which lets a test pass it to Setup again with
 * a callback of its own.
 */
#include "ChoiceScene.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

constexpr int ICON_SIDE = 4;

class ChoiceIconPanelTest : public ChoiceScene {
 protected:
  ZB_ChoiceIconPanel& Panel(const ChoiceOption& first, const ChoiceOption& second) {
    clip = std::make_shared<const StoryClip>(Choice("icons", {first, second}, true));
    // GoogleTest builds a new fixture for each test, so the pointer is null at the start of a test
    // and the panel is made once, however many cases follow.
    if (!panel) {
      panel = &PlainPanel(*column);
      panel->GetNode().SetActive(true);
    }
    // This callback ignores picks. A test that cares who was picked calls Setup again with the
    // kept clip and its own callback.
    panel->Setup(clip, [](Node&, const ChoiceOption&) {});
    return *panel;
  }
  static bool Shown(const Ref<Image>& image) { return image->GetNode().ActiveSelf() && image->Enabled(); }

  std::shared_ptr<const StoryClip> clip;
  ZB_ChoiceIconPanel* panel = nullptr;
};

TEST_F(ChoiceIconPanelTest, OnlyABeatFlaggedForIconsWithTwoOptionsFitsThePanel) {
  struct Case {
    size_t options;
    bool flagged, fits;
  };
  for (auto [options, flagged, fits] : {Case{2, true, true}, {2, false, false}, {1, true, false}, {3, true, false}}) {
    // The options are default-built, without label, cost or icon, so the answer can depend only on
    // their number and on the flag.
    StoryClip clip = Choice("icons", std::vector<ChoiceOption>(options), flagged);
    EXPECT_EQ(ZB_ChoiceIconPanel::SupportsClip(&clip), fits) << options << " " << flagged;
  }
  EXPECT_FALSE(ZB_ChoiceIconPanel::SupportsClip(nullptr));
}

// Each case sets up a working panel, has a second Setup refused, then taps. The label that arrives
// shows which clip and which callback the panel still holds.
TEST_F(ChoiceIconPanelTest, ARefusedSetupIsLoggedAndLeavesThePanelPickingItsOwnClip) {
  struct Case {
    const char* name;
    std::shared_ptr<const StoryClip> clip;
    size_t slots;
    const char* logged;
  };
  const std::vector<Case> cases{
      {"no clip", nullptr, 2, "Setup called with a null clip"},
      {"three options",
       std::make_shared<const StoryClip>(Choice("three", {Option("p"), Option("q"), Option("r")}, true)), 2,
       "supports exactly 2 options, but the clip has 3"},
      {"one slot short", std::make_shared<const StoryClip>(Choice("two", {Option("p"), Option("q")}, true)), 1,
       "has 1 response slot(s) but needs 2"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ZB_ChoiceIconPanel& shown = Panel(Option("first"), Option("second"));
    std::vector<std::string> taken;
    shown.Setup(clip, [&taken](Node&, const ChoiceOption& option) { taken.push_back(option.label); });
    // Copied before the resize, because shrinking to one slot destroys the second entry. The copy
    // goes back before the tap, and the next case's Panel() call needs both slots too.
    const std::vector<ResponseSlot> slots = shown.responses;
    shown.responses.resize(test.slots);
    LogCapture log;
    // Had the refused call replaced the callback, the tap below would record "refused" instead of
    // "second".
    shown.Setup(test.clip, [&taken](Node&, const ChoiceOption&) { taken.emplace_back("refused"); });
    EXPECT_TRUE(log.Contains(test.logged));
    shown.responses = slots;
    Tap(*slots[1].root);
    EXPECT_EQ(taken, std::vector<std::string>{"second"});
  }
}

TEST_F(ChoiceIconPanelTest, TheBadgeShowsTheOnePriceAPickTakes) {
  struct Case {
    const char* name;
    ChoiceOption option;
    bool badge, rewarded, gem, stat;
    const char* count;
  };
  // The order of precedence is rewarded, then gems, then stats. Among the stats, heat at -2 and
  // heat at 0.4 are passed over and trust at 3 gives "3"; the unknown "nobody" at 5 is passed over
  // too, so heat at 2 gives "2".
  const std::vector<Case> cases{
      {"free", Option("x"), false, false, false, false, nullptr},
      {"rewarded, gems aside", Option("x", 7, {}, true), true, true, false, false, "FREE"},
      {"gems, stats aside", Option("x", 7, {Cost("heat", 2)}), true, false, true, false, "7"},
      {"the first cost that takes points", Option("x", 0, {Cost("heat", -2), Cost("heat", 0.4f), Cost("trust", 3)}),
       true, false, false, true, "3"},
      {"past a stranger", Option("x", 0, {Cost("nobody", 5), Cost("heat", 2)}), true, false, false, true, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ResponseSlot& slot = Panel(c.option, Option("y")).responses[0];
    EXPECT_EQ(slot.costBg->ActiveSelf(), c.badge);
    // The free case has a null count, which must not reach the text comparison below.
    if (!c.badge) continue;
    EXPECT_EQ(slot.rvIcon->ActiveSelf(), c.rewarded);
    EXPECT_EQ(Shown(slot.gemsIcon), c.gem);
    EXPECT_EQ(Shown(slot.skillIcon), c.stat);
    EXPECT_EQ(slot.costCountText->Text(), c.count);
  }
}

TEST_F(ChoiceIconPanelTest, StatFlightsLandOnTheIconOfTheStatThatResponseCharges) {
  ZB_ChoiceIconPanel& shown = Panel(Option("x", 0, {Cost("trust", 2)}), Option("y"));
  Node* first = shown.responses[0].root.Get();
  Node* second = shown.responses[1].root.Get();
  // The cost is written "trust" and asked for as "TRUST": stat names match whatever their case.
  EXPECT_EQ(shown.GetStatCostTarget(first, "TRUST"), &shown.responses[0].skillIcon->GetNode());
  EXPECT_EQ(shown.GetStatCostTarget(first, "heat"), nullptr);
  EXPECT_EQ(shown.GetStatCostTarget(second, "trust"), nullptr);
  EXPECT_EQ(shown.FindSlot(&shown.responses[1].button->GetNode()), &shown.responses[1]);
  // The free response has no badge: its diamonds would come from the response itself.
  EXPECT_EQ(shown.GetGemSourceRect(second), second);
}

TEST_F(ChoiceIconPanelTest, AnOptionWithoutItsIllustrationIsNamedAndHidesTheImage) {
  // The capture starts before Panel(), since the missing icon is reported during Setup. The
  // message counts from 1, so the slot at index 1 is "Option 2".
  LogCapture log;
  ChoiceOption drawn = Option("Lantern");
  // A picture that was never uploaded: the panel only needs to know there is one.
  drawn.icon = Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, ICON_SIDE, ICON_SIDE));
  ZB_ChoiceIconPanel& shown = Panel(drawn, Option("Key"));
  EXPECT_TRUE(shown.responses[0].choiceIcon->Enabled());
  EXPECT_FALSE(shown.responses[1].choiceIcon->Enabled());
  EXPECT_TRUE(log.Contains("[ChoiceIcons] Option 2 ('Key') has no icon assigned."));
}

}  // namespace
}  // namespace lorimend::testing
