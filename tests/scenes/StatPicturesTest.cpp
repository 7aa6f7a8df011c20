#include "engine/core/DependencyResolver.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "scenes/FeedbackTemplates.h"
#include "scenes/HudTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/StatTemplates.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;
constexpr float TOP_INSET = 4 * Style::GRID;

// The floating numbers in flight on the canvas, each with the top and the bottom of its glyphs as drawn now: they
// reach half the font size above and below the label's centre, as large as the label is drawn.
std::vector<std::pair<float, float>> FloatingGlyphSpans(Node& canvas) {
  std::vector<std::pair<float, float>> spans;
  for (auto* item : canvas.FindAllInChildren<UIValueFeedbackPoolItem>(false)) {
    if (!item->IsAnimating() || !item->GetLabel()) continue;
    const Node& node = item->GetNode();
    Rect drawn = node.WorldRect();
    float half = 0.5f * item->GetLabel()->FontSize() * drawn.height / node.Size().y;
    spans.emplace_back(drawn.Center().y + half, drawn.Center().y - half);
  }
  return spans;
}

StoryVariable Stat(std::string id, std::string name, std::string color, float start) {
  StoryVariable variable;
  variable.id = std::move(id);
  variable.name = std::move(name);
  variable.color = std::move(color);
  variable.startVal = start;
  return variable;
}

// The stat row as the top bar shows it, after a chapter with three stats began and one of them fell.
TEST(StatPicturesTest, TheStatRowShowsEachStatsNameAndValueInside) {
  testing::Pictures pictures;
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  Node& root = SceneManager::Get().Active()->Root();
  auto& variables = root.AddChild("Variables").Add<ZB_VariableSystem>();
  ZB_StatHud& hud = BuildStatHud(canvas);
  Node& row = hud.GetNode();
  row.SetAnchors({0.5f, 1}, {0.5f, 1});
  row.SetPivot({0.5f, 1});
  row.SetAnchoredPosition({0, -TOP_INSET});
  pictures.frames.Step();

  StoryCreatorData chapter;
  chapter.chapterId = 1;
  chapter.variables = {Stat("p", "POWER", "#FF6B6B", 12), Stat("h", "HEAT", "#FFB86B", 7),
                       Stat("i", "IMAGE", "#7FD1FF", 30)};
  variables.Initialise(chapter);
  variables.Add("POWER", -3);
  ASSERT_EQ(hud.Spawned().size(), 3u);

  pictures.Render("stat-hud-9x16", SETTLE_SECONDS);
  EXPECT_EQ(ZB_VariableDisplay::FindByStat("power")->valueText->Text(), "9");
  testing::Pictures::Close();
}

// A stat's floating "+1" rises from its widget and fades out below the counters that sit right above the stats row.
TEST(StatPicturesTest, AStatsFloatingNumberStaysClearOfTheCounters) {
  testing::Pictures pictures;
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  Node& root = SceneManager::Get().Active()->Root();
  auto& variables = root.AddChild("Variables").Add<ZB_VariableSystem>();
  TopBar bar = BuildTopBar(canvas);
  BuildStatHud(bar.statsSlot);
  pictures.frames.Step();
  StoryCreatorData chapter;
  chapter.chapterId = 1;
  chapter.variables = {Stat("p", "POWER", "#FF6B6B", 12), Stat("h", "HEAT", "#FFB86B", 7)};
  variables.Initialise(chapter);
  pictures.frames.StepSeconds(SETTLE_SECONDS);

  float countersBottom = std::min(bar.tickets.GetNode().WorldRect().y, bar.diamonds.GetNode().WorldRect().y);
  auto& feedback = *ZB_VariableDisplay::FindByStat("POWER")->GetNode().Get<UIValueChangeFeedback>();
  feedback.PlayChangeWithoutEmojiStreams(1);
  float highest = 0;
  bool seen = false;
  for (int frame = 0; frame < 180; ++frame) {
    pictures.frames.Step();
    for (auto [top, bottom] : FloatingGlyphSpans(canvas)) {
      highest = std::max(highest, top);
      seen = true;
    }
  }
  ASSERT_TRUE(seen);
  EXPECT_LT(highest, countersBottom);
  testing::Pictures::Close();
}

// The counters sit against the screen's top edge: their floating numbers, of a gain or a loss, stay on the screen
// for the whole of their flight.
TEST(StatPicturesTest, ACountersFloatingNumberStaysOnTheScreen) {
  testing::Pictures pictures;
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  TopBar bar = BuildTopBar(canvas);
  BuildValueFeedback(canvas, bar);
  pictures.frames.StepSeconds(SETTLE_SECONDS);

  const Rect screen = canvas.WorldRect();
  for (CurrencyDisplayUI* counter : {static_cast<CurrencyDisplayUI*>(&bar.tickets), &bar.diamonds}) {
    for (float delta : {60.f, -5.f}) {
      ASSERT_TRUE(counter->valueFeedback);
      counter->valueFeedback->PlayChangeWithoutEmojiStreams(delta);
      float highest = screen.y;
      float lowest = screen.y + screen.height;
      for (int frame = 0; frame < 180; ++frame) {
        pictures.frames.Step();
        for (auto [top, bottom] : FloatingGlyphSpans(canvas)) {
          highest = std::max(highest, top);
          lowest = std::min(lowest, bottom);
        }
      }
      const std::string change = counter->GetNode().Name() + " " + std::to_string(delta);
      EXPECT_GT(highest, lowest) << change << ": no number flew";
      EXPECT_LE(highest, screen.y + screen.height) << change;
      EXPECT_GE(lowest, screen.y) << change;
    }
  }
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
