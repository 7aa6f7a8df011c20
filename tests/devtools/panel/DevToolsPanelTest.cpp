/*
 * Exercises the panel as a whole: opening and closing, the header and status strip, the tab bar,
 * and the console with its chips, search, expanding rows and copying. Lines go straight into
 * ConsoleLog, which is shared by the whole process, so SetUp clears it for every test. The panel
 * takes up new lines when it opens or when it polls, so tests that feed an open panel step past
 * POLL_SECONDS before reading its rows. SetUp leaves the panel's node bare, which lets a test set
 * the screen, feed lines or switch the node off first.
 */
#include "devtools/DevToolsScene.h"

#include "devtools/panel/ConsoleLog.h"
#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevBox.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/TextField.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using UI = DevToolsUI;
using Type = ConsoleLog::Type;

// The stack defaults to empty, so most lines need only a type and a message.
struct Line {
  Type type;
  std::string msg;
  std::string stack = {};
};

class DevToolsPanelTest : public testing::DevToolsScene {
 protected:
  void SetUp() override {
    // The base creates the canvas that the panel's node hangs from, so it must run first.
    DevToolsScene::SetUp();
    ConsoleLog::Clear();
    panelNode = &canvasNode->AddChild("DevToolsPanel");
    panelNode->Stretch();
  }
  void TearDown() override {
    // Screen size and safe area are global and would otherwise carry over into the next test.
    SceneManager::Get().SetScreenSize(Canvas::REFERENCE_SIZE);
    Screen::SetSafeArea({});
  }
  DevToolsPanel& MakePanel() {
    DevToolsPanel& made = panelNode->Add<DevToolsPanel>();
    frames.Step();
    return made;
  }
  static void Feed(const std::vector<Line>& lines) {
    for (const Line& line : lines) ConsoleLog::OnLogMessage(line.msg, line.stack, line.type);
  }
  // The messages of the console's rows, top down; the empty state's text when there are none.
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    Node& list = Named("ConsoleList");
    for (size_t index = 0; index < list.ChildCount(); ++index) {
      Node& row = list.Child(index);
      // Rows being replaced stay in the list until their destruction completes; counting them
      // would show old and new rows together.
      if (row.IsDestroying()) continue;
      auto* element = row.Get<DevElement>();
      DevElement* message = element->FindByName("message");
      // A log row keeps its text in a child named "message"; the empty state has no such child and
      // carries the text itself.
      shown.push_back(message ? message->Text() : element->Text());
    }
    return shown;
  }
  void Search(std::string_view text) {
    Named("ConsoleSearch").Get<TextField>()->SetText(text);
    frames.Step();
  }
  // The header pill whose text starts so.
  static DevElement* Pill(std::string_view start) {
    for (DevElement* element : SceneManager::Get().FindAll<DevElement>()) {
      if (element->GetNode().Name() == "pill" && element->Text().starts_with(start)) return element;
    }
    return nullptr;
  }
  // The value the status strip shows after the key.
  static DevElement& StripValue(std::string_view key) {
    for (DevElement* element : SceneManager::Get().FindAll<DevElement>()) {
      if (element->GetNode().Name() != "key" || element->Text() != key) continue;
      Node& strip = *element->GetNode().Parent();
      // The value is the sibling right after its key. Stopping one short of the end keeps index +
      // 1 valid, even when the key is the last child.
      for (size_t index = 0; index + 1 < strip.ChildCount(); ++index) {
        if (&strip.Child(index) == &element->GetNode()) return *strip.Child(index + 1).Get<DevElement>();
      }
    }
    // Records the failure and hands back an element that exists, so the caller has a valid
    // reference and the test runs on to its end.
    ADD_FAILURE() << "no strip cell " << key;
    return *Named("DevToolsWindow").Get<DevElement>();
  }
  static std::string ChipText(std::string_view name) { return Named(name).Get<DevElement>()->Text(); }

  Node* panelNode = nullptr;
};

TEST_F(DevToolsPanelTest, FormatsByteCounts) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  // 5000 bytes are 4.88 KB and show as 5, since kilobytes have no decimals, megabytes one and
  // gigabytes two. Negative counts pick their unit by size, so -2048 reads as -2 KB. INT64_MIN is
  // the hard case: its positive counterpart does not fit in 64 signed bits, yet it must come out
  // as -2^63 / 2^30 = -8589934592. 3LL keeps the shift by 30 from overflowing an int.
  const Case cases[] = {{512, "512 B"},      {1024, "1 KB"},      {5000, "5 KB"},
                        {1 << 20, "1.0 MB"}, {3 << 19, "1.5 MB"}, {3LL << 30, "3.00 GB"},
                        {-2048, "-2 KB"},    {0, "0 B"},          {INT64_MIN, "-8589934592.00 GB"}};
  for (const Case& test : cases) EXPECT_EQ(DevToolsPanel::FormatBytes(test.bytes), test.text) << test.bytes;
}

TEST_F(DevToolsPanelTest, FrameRatesPickTheirColourAndLongFramesGiveNoSample) {
  struct Case {
    float fps;
    Color color;
  };
  // The limits belong to the better class: 57 is still good and 42 still a warning, while 41 is in
  // danger.
  const Case cases[] = {{60, UI::SuccessHi}, {57, UI::SuccessHi}, {45, UI::WarningHi},
                        {42, UI::WarningHi}, {41, UI::DangerHi},  {0, UI::DangerHi}};
  for (const Case& test : cases) EXPECT_EQ(DevToolsPanel::FpsColor(test.fps), test.color) << test.fps;

  FrameSamples samples;
  // Neither a frame of 0.3 seconds nor one of half a millisecond says anything about the running
  // rate, so both are dropped.
  samples.SampleFps(0.3f);
  samples.SampleFps(0.0005f);
  EXPECT_TRUE(samples.Fps().empty());
  // A whole history at 10 frames per second is recorded but gives no lowest rate; the first frame
  // at 30 does.
  for (int frame = 0; frame < FrameSamples::FPS_HISTORY; ++frame) samples.SampleFps(1 / 10.f);
  EXPECT_EQ(samples.LowestFps(), FrameSamples::NO_LOWEST);
  samples.SampleFps(1 / 30.f);
  EXPECT_FLOAT_EQ(samples.LowestFps(), 30);
  // The last two samples are 10 and 30, which average to 20.
  EXPECT_FLOAT_EQ(FrameSamples::AverageRecent(samples.Fps(), 2), 20);
}

TEST_F(DevToolsPanelTest, TheBackdropKeepsTheUnsafeEdgesAndItsMargin) {
  SceneManager::Get().SetScreenSize({1080, 2400});
  // The unsafe edges are 100 pixels at the top and 50 at the bottom. At this screen size a pixel
  // is 0.8 panel units, so the paddings are 80 + 44 = 124 and 40 + 44 = 84. The sides have no
  // unsafe part and keep their margin of 20.
  Screen::SetSafeArea({0, 0, 50, 100});
  MakePanel().Open();
  Insets padding = Named("DevToolsBackdrop").Get<DevElement>()->Box().Padding();
  EXPECT_FLOAT_EQ(padding.top, 124);
  EXPECT_FLOAT_EQ(padding.bottom, 84);
  EXPECT_FLOAT_EQ(padding.left, 20);
  EXPECT_FLOAT_EQ(padding.right, 20);
}

TEST_F(DevToolsPanelTest, ABackdropTapClosesAndAWindowTapDoesNot) {
  DevToolsPanel& panel = MakePanel();
  // Toggling a closed panel opens it, on the console tab as no other has been chosen.
  panel.TogglePanel();
  frames.Step();
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_EQ(panel.ActiveTab(), DevToolsPanel::Tab::Console);
  EXPECT_TRUE(DevToolsPanel::AnyOpen());
  EXPECT_TRUE(Named("ConsoleList").ActiveInHierarchy());

  Tap(Named("DevToolsContent").WorldRect().Center());
  EXPECT_TRUE(panel.IsOpen());
  // A point in the screen's corner lies in the backdrop's margin, outside the window.
  Tap({4, 4});
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_FALSE(DevToolsPanel::AnyOpen());
  EXPECT_FALSE(Named("DevToolsWindow", true).ActiveInHierarchy());
}

TEST_F(DevToolsPanelTest, DestroyingAnOpenPanelLeavesNoneOpen) {
  DevToolsPanel& panel = MakePanel();
  panel.Open();
  EXPECT_TRUE(DevToolsPanel::AnyOpen());
  // The panel is destroyed without being closed, so its destruction has to take back the shared
  // open state that AnyOpen reads.
  panelNode->Destroy();
  frames.Step();
  EXPECT_FALSE(DevToolsPanel::AnyOpen());
}

TEST_F(DevToolsPanelTest, DestroyingAnOpenPanelThatNeverRanLeavesNoneOpen) {
  // The node is off before the panel is added, so the panel never becomes active. Clearing the
  // open state must therefore not depend on its having run.
  panelNode->SetActive(false);
  panelNode->Add<DevToolsPanel>().Open();
  EXPECT_TRUE(DevToolsPanel::AnyOpen());
  panelNode->Destroy();
  frames.Step();
  EXPECT_FALSE(DevToolsPanel::AnyOpen());
}

TEST_F(DevToolsPanelTest, TheHeaderNamesTheContentModeAndTheStripItsEnvironment) {
  struct Case {
    std::optional<R2CloudConfig::Mode> mode;
    std::string pill;
    Color fill;
    std::string environment;
  };
  const Case cases[] = {{std::nullopt, "NO CONFIG", UI::Danger, "config unresolved"},
                        {R2CloudConfig::Mode::Dev, "DEV", UI::Primary, "Development (Dev)"},
                        {R2CloudConfig::Mode::Prod, "PROD", UI::Warning, "Production (Prod)"}};
  DevToolsPanel& panel = MakePanel();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.pill);
    // Lives for one pass, so each case sees its own configuration or none.
    std::optional<R2CloudConfig> config;
    if (test.mode) {
      config.emplace();
      config->mode = *test.mode;
      // Registers the configuration, which must happen before Open fills the header and the strip.
      config->OnEnable();
    }
    panel.Open();
    // The text up to the version is enough to find the pill; the full text is compared below.
    DevElement* pill = Pill(test.pill + " · v");
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->Text(), test.pill + " · v" + DeviceInfo::AppVersion());
    EXPECT_EQ(pill->Background(), test.fill);
    EXPECT_EQ(StripValue("Environment").Text(), test.environment);
    // Without containers or a player there is no story and no chapter to name.
    EXPECT_NE(Pill("STORY · —"), nullptr);
    EXPECT_NE(Pill("CURRENT · —"), nullptr);
    panel.Close();
  }
}

TEST_F(DevToolsPanelTest, TheStripShowsTheRecentFrameRateInItsColourAndMemoryBeforeAnySample) {
  DevToolsPanel& panel = MakePanel();
  panel.Samples().Reset();
  // Memory use shifts while the panel opens, so readings on both sides of the call bracket the
  // value it may show.
  const int64_t before = DeviceInfo::AllocatedBytes();
  panel.Open();
  const int64_t after = DeviceInfo::AllocatedBytes();
  // Without samples the rate is 0, which falls into the danger colour.
  EXPECT_EQ(StripValue("FPS").Text(), "0");
  EXPECT_EQ(StripValue("FPS").TextColor(), UI::DangerHi);
  const std::string memory = StripValue("Memory").Text();
  // The process's memory at the moment of opening, not an empty history's zero.
  constexpr double MB = 1024.0 * 1024.0;
  ASSERT_TRUE(memory.ends_with(" MB")) << memory;
  // stod reads the leading number and stops at the unit. The text is rounded, hence the tolerance
  // of a tenth of a megabyte on either side.
  const double shown = std::stod(memory) * MB;
  EXPECT_GE(shown, static_cast<double>(before) - MB / 10) << memory;
  EXPECT_LE(shown, static_cast<double>(after) + MB / 10) << memory;

  struct Case {
    float fps;
    std::string shown;
    Color color;
  };
  const Case cases[] = {{60, "60", UI::SuccessHi}, {45, "45", UI::WarningHi}, {41, "41", UI::DangerHi}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.shown);
    // Fills the whole history, so no sample of the previous case weighs on the average.
    for (int frame = 0; frame < FrameSamples::FPS_HISTORY; ++frame) panel.Samples().SampleFps(1 / test.fps);
    // The panel is still open here; opening it again refreshes the strip at once, without waiting
    // for a poll.
    panel.Open();
    EXPECT_EQ(StripValue("FPS").Text(), test.shown);
    EXPECT_EQ(StripValue("FPS").TextColor(), test.color);
  }
}

TEST_F(DevToolsPanelTest, ChipsCountEachClassAndClearResetsThem) {
  // Errors, exceptions and failed assertions share the error chip, which makes 3; the two plain
  // lines and the warning are counted apart.
  Feed({{Type::Log, "one"},
        {Type::Log, "two"},
        {Type::Warning, "careful"},
        {Type::Error, "bad"},
        {Type::Exception, "thrown"},
        {Type::Assert, "false"}});
  MakePanel().Open();
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 2);
  EXPECT_EQ(ChipText("ChipLog"), "Log 2");
  EXPECT_EQ(ChipText("ChipWarn"), "Warn 1");
  EXPECT_EQ(ChipText("ChipError"), "Error 3");
  // Clearing must reset the counts on the chips as well as empty the list.
  TapNamed("ConsoleClear");
  EXPECT_EQ(ChipText("ChipLog"), "Log 0");
  EXPECT_EQ(ChipText("ChipWarn"), "Warn 0");
  EXPECT_EQ(ChipText("ChipError"), "Error 0");
}

TEST_F(DevToolsPanelTest, SwitchingTabsMarksOnlyTheActiveTabInItsAccent) {
  DevToolsPanel& panel = MakePanel();
  panel.Open();
  panel.SwitchTab(DevToolsPanel::Tab::Story);
  DevElement& story = *Named("TabStory").Get<DevElement>();
  EXPECT_EQ(story.TextColor(), UI::SuccessHi);
  EXPECT_EQ(story.Background(), UI::SuccessHi.WithAlpha(0.16f));
  EXPECT_EQ(story.GetNode().Get<DevBox>()->BorderWidths().top, 1);
  EXPECT_EQ(story.GetNode().Get<DevBox>()->BorderColor(), UI::SuccessHi);
  // The console was the active tab until the switch, so this checks that its accent, fill and
  // border are taken away again.
  DevElement& console = *Named("TabConsole").Get<DevElement>();
  EXPECT_EQ(console.TextColor(), UI::TextLow);
  EXPECT_EQ(console.Background(), Color::Clear());
  EXPECT_EQ(console.GetNode().Get<DevBox>()->BorderWidths().top, 0);
  EXPECT_FALSE(Named("ConsoleList", true).ActiveInHierarchy());
}

TEST_F(DevToolsPanelTest, SearchAndTheAnalyticsFilterIgnoreCaseInAnyScript) {
  DevToolsPanel& panel = MakePanel();
  panel.Open();
  // Accented Latin and Greek letters make sure that case is ignored beyond ASCII; the lower-case
  // analytics tag does the same for the chip's filter.
  Feed({{Type::Log, "ÉCHEC du chargement"}, {Type::Log, "Ωμέγα prêt"}, {Type::Log, "[analyticslocal] Étape"}});
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 2);
  Search("échec");
  EXPECT_EQ(Shown(), std::vector<std::string>{"ÉCHEC du chargement"});
  Search("ΩΜΈΓΑ");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Ωμέγα prêt"});
  Search("ÉTAPE");
  // The search is still set, so the row shown has to pass both filters.
  TapNamed("ChipGA");
  EXPECT_EQ(Shown(), std::vector<std::string>{"[analyticslocal] Étape"});
}

TEST_F(DevToolsPanelTest, APanelNeverActivatedStillSamplesAndOpens) {
  panelNode->SetActive(false);
  DevToolsPanel& panel = panelNode->Add<DevToolsPanel>();
  // A frame passes with the node off, yet sampling and toggling must still work afterwards.
  frames.Step();
  panel.Samples().SampleFps(1 / 60.f);
  EXPECT_EQ(panel.Samples().Fps().size(), 1u);
  panel.TogglePanel();
  EXPECT_TRUE(DevToolsPanel::AnyOpen());
  panel.TogglePanel();
  EXPECT_FALSE(DevToolsPanel::AnyOpen());
}

TEST_F(DevToolsPanelTest, ChipsAndSearchFilterTheConsole) {
  // "rv" appears in the third line's message and only in the stack of the fourth; the last line
  // mentions analytics without the bracketed tag of the first.
  const std::vector<Line> lines = {
      {Type::Log, "[AnalyticsLocal] level_start"}, {Type::Log, "plain log"},
      {Type::Warning, "[RV] reward offered"},      {Type::Error, "load failed", "at LoadRv()"},
      {Type::Exception, "gameanalytics down"},
  };
  struct Case {
    const char* name;
    std::vector<std::string> chips;
    std::string search;
    std::vector<std::string> shown;
  };
  // The class chips start on and a tap hides their lines, while the analytics chip starts off and
  // a tap narrows the list. Together they combine: analytics alone leaves the first and last
  // lines, and with plain logs off as well only the exception remains.
  const Case cases[] = {
      {"everything",
       {},
       "",
       {"[AnalyticsLocal] level_start", "plain log", "[RV] reward offered", "load failed", "gameanalytics down"}},
      {"warnings off",
       {"ChipWarn"},
       "",
       {"[AnalyticsLocal] level_start", "plain log", "load failed", "gameanalytics down"}},
      {"analytics only", {"ChipGA"}, "", {"[AnalyticsLocal] level_start", "gameanalytics down"}},
      {"analytics within the classes", {"ChipGA", "ChipLog"}, "", {"gameanalytics down"}},
      {"search in message and stack", {}, "rv", {"[RV] reward offered", "load failed"}},
      {"every class off", {"ChipLog", "ChipWarn", "ChipError"}, "", {"Nothing matches the current filters."}},
  };
  DevToolsPanel& panel = MakePanel();
  panel.Open();
  Feed(lines);
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 2);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (const std::string& chip : test.chips) TapNamed(chip);
    Search(test.search);
    EXPECT_EQ(Shown(), test.shown);
    // A second tap puts each chip back, so every case starts from the same filters.
    for (const std::string& chip : test.chips) TapNamed(chip);
    Search("");
  }
  TapNamed("ConsoleClear");
  EXPECT_EQ(Shown(), std::vector<std::string>{"No log entries yet."});
  // With nothing logged, the list keeps saying so even when a chip is off; the text about filters
  // is for lines that exist but are hidden.
  TapNamed("ChipLog");
  EXPECT_EQ(Shown(), std::vector<std::string>{"No log entries yet."});
}

TEST_F(DevToolsPanelTest, ShowsTheNewestRowsOldestFirst) {
  DevToolsPanel& panel = MakePanel();
  // The list holds 250 rows, so of 300 lines the first 50 are left out and m51 comes first.
  for (int index = 1; index <= 300; ++index) ConsoleLog::OnLogMessage("m" + std::to_string(index), "", Type::Log);
  panel.Open();
  std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 250u);
  EXPECT_EQ(shown.front(), "m51");
  EXPECT_EQ(shown.back(), "m300");
}

TEST_F(DevToolsPanelTest, AnEmptyConsoleScrollsToTheEndWhenRowsFirstShow) {
  MakePanel().Open();
  EXPECT_EQ(Shown(), std::vector<std::string>{"No log entries yet."});
  // Enough lines to overflow the view, so that staying at the top and moving to the end give
  // different positions.
  for (int index = 0; index < 60; ++index) ConsoleLog::OnLogMessage("line " + std::to_string(index), "", Type::Log);
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 2);
  // The scroll view sits two levels above the list.
  auto* view = Named("ConsoleList").Parent()->Parent()->Get<ScrollView>();
  ASSERT_NE(view, nullptr);
  // Zero is the bottom of the scroll range, where the newest row is.
  EXPECT_NEAR(view->NormalizedPosition().y, 0, 0.01);
}

TEST_F(DevToolsPanelTest, CopyKeepsItsRowOpenAndRowsWaitForTheRelease) {
  DevToolsPanel& panel = MakePanel();
  panel.Open();
  Feed({{Type::Log, "first"}, {Type::Error, "broken", "at Frame()"}});
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 2);
  ASSERT_EQ(Shown().size(), 2u);

  // The first tap opens the row and the second closes it. This line came without a stack, so a
  // placeholder stands in.
  TapNode(Named("ConsoleList").Child(0));
  EXPECT_EQ(Named("stack").Get<DevElement>()->Text(), "(no stack trace)");
  TapNode(Named("ConsoleList").Child(0));
  EXPECT_EQ(SceneManager::Get().FindNode("stack"), nullptr);

  // The earlier row is closed again by now, so the names "stack" and "ConsoleCopy" can only mean
  // this one.
  TapNode(Named("ConsoleList").Child(1));
  TapNamed("ConsoleCopy");
  // The copy holds the message and its stack, joined by a line break.
  EXPECT_EQ(Clipboard::GetText(), "broken\nat Frame()");
  EXPECT_EQ(Named("stack").Get<DevElement>()->Text(), "at Frame()");

  // A finger down anywhere holds the rows still; the first poll after the release shows what came meanwhile.
  PointerInput::Press(Window(Named("DevToolsContent").WorldRect().Center()));
  ConsoleLog::OnLogMessage("while held", "", Type::Log);
  // Three polls go by, and the count of rows must stay at 2 while the finger is down.
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 3);
  EXPECT_EQ(Shown().size(), 2u);
  PointerInput::Release();
  // Two frames are enough: the waiting line shows soon after the release, without the longer step
  // used elsewhere for a poll.
  frames.Step(2);
  EXPECT_EQ(Shown().back(), "while held");
}

}  // namespace
}  // namespace lorimend
