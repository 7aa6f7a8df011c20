/*
 * Checks how a stat widget counts its label to a new value with a pulse and a shake, how another
 * owner can take over that count, and how the HUD spawns widgets for a chapter. The base fixture
 * starts a chapter with POWER at 12 and HEAT at 5 and binds one widget to POWER. Changes made on
 * the variable system reach the widget, which animates as frames are stepped, so most checks
 * depend on the time since the change. The HUD fixture adds a HUD to the same scene and starts
 * further chapters.
 */
#include "game/stats/ZB_VariableDisplay.h"

#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableSystem.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

// These two repeat the widget's own timing, the shortest and the longest count. The tests step by
// them, so a change to the widget's timing has to be followed here.
constexpr double COUNT_SECONDS = 0.35;
constexpr double LONGEST_COUNT_SECONDS = 0.9;

StoryVariable Variable(std::string id, std::string name, float startVal = 0) {
  StoryVariable variable;
  variable.id = std::move(id);
  variable.name = std::move(name);
  variable.startVal = startVal;
  return variable;
}

// A stat widget as the HUD's template lays it out: the value and name labels and a shaking part.
ZB_VariableDisplay& Widget(Node& parent, const std::string& name = "statDisplay") {
  Node& root = parent.AddChild(name);
  auto& display = root.Add<ZB_VariableDisplay>();
  display.valueText = root.AddChild("valueText").Add<Label>();
  display.nameText = root.AddChild("nameText").Add<Label>();
  display.shakeTarget = root.AddChild("shake");
  return display;
}

class ZB_VariableDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("stats", [](Scene&) {});
    SceneManager::Get().LoadNow("stats");
    variables = &Root().AddChild("Variables").Add<ZB_VariableSystem>();
    chapter.chapterId = 1;
    chapter.variables = {Variable("p", "POWER", 12), Variable("h", "HEAT", 5)};
    variables->Initialise(chapter);
    display = &Widget(Root());
    // Bound after Initialise, when the variable system already holds 12 for POWER.
    display->Configure(chapter.variables[0]);
    frames.Step();
  }
  // The scene manager is shared by all tests in the process. Unloading takes the widgets away with
  // their scene, so the next test cannot find them by stat.
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  Node& Root() { return SceneManager::Get().Active()->Root(); }
  std::string Shown() const { return display->valueText->Text(); }

  // What the widget did over the time: the numbers it showed, how far the value grew and the shaking part moved.
  struct Seen {
    std::vector<std::string> numbers;
    float largestScale = 1;
    float farthestShake = 0;
  };
  // Steps one frame at a time and looks after each. A number is noted only when it differs from
  // the last, so the list holds the steps of the count and its last entry is the final label.
  // Scale and shake are kept as peaks because both are back at rest by the end, and the shake as a
  // distance because it can go to either side. The time must be above zero, or there is no last
  // entry to read.
  Seen Watch(double seconds) {
    Seen seen;
    for (double passed = 0; passed < seconds; passed += testing::SteppedFrames::FRAME_SECONDS) {
      frames.Step();
      if (seen.numbers.empty() || seen.numbers.back() != Shown()) seen.numbers.push_back(Shown());
      seen.largestScale = std::max(seen.largestScale, display->valueText->GetNode().Scale().x);
      seen.farthestShake = std::max(seen.farthestShake, std::fabs(display->shakeTarget->AnchoredPosition().x));
    }
    return seen;
  }

  testing::SteppedFrames frames;
  StoryCreatorData chapter;
  ZB_VariableSystem* variables = nullptr;
  ZB_VariableDisplay* display = nullptr;
};

TEST_F(ZB_VariableDisplayTest, CountsToEachChangePulsingAndShakesOnlyOnADecrease) {
  struct Case {
    const char* name;
    int32_t delta;
    const char* shown;
    bool counts;
    bool shakes;
  };
  // The cases share one widget and build on each other: 12 - 3 is 9, 9 + 40 is 49, 49 - 1000 is
  // -951. Changing the order or a delta changes the numbers expected after it.
  for (auto [name, delta, shown, counts, shakes] : {Case{"decrease", -3, "9", true, true},
                                                    {"increase", 40, "49", true, false},
                                                    {"long way", -1000, "-951", true, true}}) {
    SCOPED_TRACE(name);
    variables->Add("POWER", delta);
    // The extra tenth of a second takes the watch past even the longest count, so that the checks
    // for rest below hold.
    Seen seen = Watch(LONGEST_COUNT_SECONDS + 0.1);
    EXPECT_EQ(seen.numbers.back(), shown);
    // More than two different numbers means the label passed through values in between instead of
    // jumping to the end.
    EXPECT_GT(seen.numbers.size(), counts ? 2u : 1u);
    EXPECT_GT(seen.largestScale, 1.1f);
    // Compared exactly: the pulse has to end on a scale of 1 and the shake on an offset of 0, not
    // just close to them.
    EXPECT_EQ(display->valueText->GetNode().Scale().x, 1);
    EXPECT_EQ(seen.farthestShake > 0, shakes);
    EXPECT_EQ(display->shakeTarget->AnchoredPosition().x, 0);
  }
}

TEST_F(ZB_VariableDisplayTest, ASmallChangeTakesTheShortestCount) {
  variables->Add("POWER", -3);
  frames.StepSeconds(COUNT_SECONDS / 4);
  // At an even pace a quarter of the time would give 12 - 0.75, which is 11.25 and would show as
  // 11. Showing 10 means the count runs ahead early on.
  EXPECT_EQ(Shown(), "10");
  frames.StepSeconds(COUNT_SECONDS * 3 / 4);
  EXPECT_EQ(Shown(), "9");
}

TEST_F(ZB_VariableDisplayTest, OtherStatsLeaveTheWidgetAlone) {
  variables->Add("HEAT", 5);
  frames.StepSeconds(COUNT_SECONDS);
  EXPECT_EQ(Shown(), "12");
}

TEST_F(ZB_VariableDisplayTest, ExternalCountingHoldsTheLabelUntilItsOwnerCountsOrLetsGo) {
  struct Case {
    const char* name;
    int32_t increment;
    bool ends;
    const char* whileDriven;
    const char* afterEnd;
  };
  // The stat goes from 5 to 8 in all three cases, and they differ in what brings the label there.
  // An increment of 3 does it while the widget is still driven, an end without one lets it catch
  // up, and without an end the safety time lets go.
  for (auto [name, increment, ends, whileDriven, afterEnd] : {Case{"increment then end", 3, true, "8", "8"},
                                                              {"end without increment", 0, true, "5", "8"},
                                                              {"never ended", 0, false, "5", "8"}}) {
    SCOPED_TRACE(name);
    // Adding the difference brings POWER to 5 whatever the case before left: -7 from 12, -3 from
    // 8. The wait after it lets the widget's own count finish before the external one begins.
    variables->Add("POWER", 5 - variables->Get("POWER"));
    frames.StepSeconds(LONGEST_COUNT_SECONDS);
    display->BeginExternalCount(5);
    variables->Add("POWER", 3);
    // This is time enough for a normal count of 3, so a label still at 5 is held and not just
    // slow.
    frames.StepSeconds(COUNT_SECONDS);
    EXPECT_EQ(Shown(), "5");
    display->ExternalIncrement(increment);
    frames.StepSeconds(COUNT_SECONDS);
    EXPECT_EQ(Shown(), whileDriven);
    EXPECT_TRUE(display->IsExternallyDriven());
    if (ends) display->EndExternalCount();
    // Letting go only starts the catch-up, so the time of one count is added to the safety time.
    frames.StepSeconds(ends ? COUNT_SECONDS : ZB_VariableDisplay::EXTERNAL_SAFETY_SECONDS + COUNT_SECONDS);
    EXPECT_EQ(Shown(), afterEnd);
    EXPECT_FALSE(display->IsExternallyDriven());
  }
}

TEST_F(ZB_VariableDisplayTest, FindsAWidgetByStatIgnoringCaseAndForgetsADestroyedOne) {
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("power"), display);
  EXPECT_EQ(ZB_VariableDisplay::FindByStat(""), nullptr);

  ZB_VariableDisplay& placed = Widget(Root(), "placed");
  // This widget is never configured; its name alone, here in mixed case, is enough for it to be
  // found.
  placed.variableName = "Heat";
  frames.Step();
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("HEAT"), &placed);

  placed.GetNode().Destroy();
  frames.Step();
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("heat"), nullptr);
  ZB_VariableDisplay& inactive = Widget(Root(), "inactive");
  inactive.GetNode().SetActive(false);
  // An inactive widget must be found as well, even by a name it was given with no frame stepped
  // since.
  inactive.variableName = "HEAT";
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("heat"), &inactive);

  // A widget on its way out is no answer, though the scene still holds it until the frame ends.
  ZB_VariableDisplay& leaving = Widget(Root(), "leaving");
  leaving.GetNode().SetActive(false);
  leaving.variableName = "Charm";
  leaving.GetNode().Destroy();
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("charm"), nullptr);
}

TEST_F(ZB_VariableDisplayTest, ALanguageChangeSetsBothLabelsAgain) {
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  Node& holder = Root().AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.UseShippedTables();
  // The manager is switched on only once its settings and tables are in place.
  holder.SetActive(true);
  ZB_VariableDisplay& widget = Widget(Root(), "localized");
  widget.Configure(chapter.variables[1]);
  frames.Step();

  // Arabic comes first and English second, so the right-to-left flag has to be set and then taken
  // back. The name reads HEAT in both, which leaves the direction as the visible difference.
  for (auto [language, rightToLeft] : {std::pair{LanguageCode::AR, true}, {LanguageCode::EN_US, false}}) {
    loc.SetLanguage(language);
    EXPECT_EQ(widget.nameText->RightToLeft(), rightToLeft);
    EXPECT_EQ(widget.valueText->RightToLeft(), rightToLeft);
    EXPECT_EQ(widget.nameText->Text(), "HEAT");
  }
}

class ZB_StatHudTest : public ZB_VariableDisplayTest {
 protected:
  void SetUp() override {
    // The base has already announced its chapter by the time the HUD is added, so the tests
    // initialise again with the HUD in place.
    ZB_VariableDisplayTest::SetUp();
    Node& node = Root().AddChild("statHud");
    hud = &node.Add<ZB_StatHud>();
    hud->container = node;
    hud->statDisplayTemplate = [](Node& parent) -> ZB_VariableDisplay& { return Widget(parent); };
    frames.Step();
  }

  // The names are read from the labels, so this tells what the widgets show and in which order
  // they were spawned.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (ZB_VariableDisplay* widget : hud->Spawned()) names.push_back(widget->nameText->Text());
    return names;
  }

  ZB_StatHud* hud = nullptr;
};

TEST_F(ZB_StatHudTest, EachChapterReplacesTheWidgetsWithOnePerNamedStat) {
  StoryCreatorData next;
  next.chapterId = 2;
  // Three variables give two widgets, because a name made only of spaces gets none.
  next.variables = {Variable("i", "IMAGE", 4), Variable("b", "  "), Variable("p", "POWER")};
  variables->Initialise(next);
  EXPECT_EQ(Names(), (std::vector<std::string>{"IMAGE", "POWER"}));
  // No frame has passed since Initialise, so the widgets are spawned within that call and show
  // their start value straight away instead of counting up to it.
  EXPECT_EQ(hud->Spawned().front()->valueText->Text(), "4");

  variables->Initialise(StoryCreatorData{});
  // Destroyed widgets stay in the scene until the frame ends, so the container's children are
  // counted only after a step.
  frames.Step();
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(hud->container->ChildCount(), 0u);
}

TEST_F(ZB_StatHudTest, AMissingTemplateOrContainerIsAnErrorAndSpawnsNothing) {
  testing::LogCapture log;
  hud->statDisplayTemplate = nullptr;
  variables->Initialise(chapter);
  EXPECT_TRUE(log.Contains("[ZB_StatHud] statDisplayTemplate not set."));

  // The template is put back so that the missing container is the one thing left to report.
  hud->statDisplayTemplate = [](Node& parent) -> ZB_VariableDisplay& { return Widget(parent); };
  hud->container = nullptr;
  variables->Initialise(chapter);
  EXPECT_TRUE(log.Contains("[ZB_StatHud] container not set."));
  EXPECT_TRUE(hud->Spawned().empty());
}

}  // namespace
}  // namespace lorimend
