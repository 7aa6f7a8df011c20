/*
 * Draws the mission panels and the mission bar in three languages, and checks how the bar moves
 * and which way it runs. The plain pictures go through Draw and the show functions. The later
 * tests open their pictures themselves, because they inspect nodes between rendering and Close.
 * They all share one list of goals, and the progress values in the tests are chosen to fall
 * between those goals.
 */
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/PlainPanels.h"
#include "scenes/MissionTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;
// Lies between the goals at 60 and 100, so two of the three goals are reached.
constexpr float TWO_GOALS_IN = 64;
// The filling test renders after a quarter of this, 0.15 s, to catch the fill on its way, then
// steps the full 0.6 s more to see it at rest.
constexpr float FILL_SECONDS = 0.6f;

struct Language {
  const char* name;
  LanguageCode code;
  // A mission's name comes with the chapter, in the chapter's own translations.
  const char* missionName;
};

const std::vector<Language>& Languages() {
  static const std::vector<Language> languages{
      {"en", LanguageCode::EN_US, "The green seal"},
      {"de", LanguageCode::DE, "Das grüne Siegel"},
      {"ar", LanguageCode::AR, "الختم الأخضر"},
  };
  return languages;
}

// The goals rise in order, and other values here follow from them: 70 percent passes 30 and 60 and
// so earns 5 + 10 = 15 gems, while 20 percent passes none and earns 0. Change a tier and the
// numbers given to the complete panel must change too.
const std::vector<MissionRewardTier>& Tiers() {
  static const std::vector<MissionRewardTier> tiers{{.goalPercent = 30, .gems = 5, .stats = {}},
                                                    {.goalPercent = 60, .gems = 10, .stats = {}},
                                                    {.goalPercent = 100, .gems = 20, .stats = {}}};
  return tiers;
}

UIManager& AddManager(Node& canvas) { return testing::AddPanelManager(canvas, MissionPanelTemplates()); }

void ShowStart(Node& canvas, const Language& language) {
  auto* panel = AddManager(canvas).ShowPanel<MissionStartPanel>();
  ASSERT_TRUE(panel);
  panel->Setup("1", language.missionName, 10, nullptr, Tiers());
}

void ShowComplete(Node& canvas, const Language& language) {
  auto* panel = AddManager(canvas).ShowPanel<MissionCompletePanel>();
  ASSERT_TRUE(panel);
  panel->Setup(language.missionName, 70, 15, Tiers());
}

MissionState Mission(const Language& language, float progress) {
  MissionState mission;
  mission.active = true;
  mission.missionName = language.missionName;
  // Current and highest progress are set alike, so the mission stands at its best value, with no
  // loss behind it.
  mission.currentProgress = mission.highestProgress = progress;
  mission.rewardTiers = Tiers();
  return mission;
}

// The bar over the chat's top, on the ink of the chat, with a mission two goals in.
MissionDisplayerPanel& BuildBar(Node& canvas, const Language& language) {
  Node& background = canvas.AddChild("background");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);
  Node& chat = canvas.AddChild("Chat");
  // The chat takes the lowest 47 percent of the canvas at full width; the zero size delta below
  // adds nothing to what the anchors span.
  chat.SetAnchors({0, 0}, {1, 0.47f});
  chat.SetSizeDelta({0, 0});
  Node& textArea = chat.AddChild("TextArea");
  textArea.Stretch();
  MissionDisplayerPanel& bar = BuildMissionBar(chat, textArea);
  const MissionState mission = Mission(language, TWO_GOALS_IN);
  bar.Refresh(&mission);
  return bar;
}

// Drops the bar that BuildBar returns, which gives the function the signature the picture table
// needs.
void ShowBar(Node& canvas, const Language& language) { BuildBar(canvas, language); }

void Draw(int height, const std::string& aspect, const std::vector<testing::Picture<Language>>& pictures) {
  testing::Pictures(height).DrawAll(aspect, Languages(), pictures, SETTLE_SECONDS);
}

TEST(MissionPicturesTest, NineBySixteen) {
  Draw(testing::PICTURE_HEIGHT_9_16, "9x16",
       {{"mission-start", ShowStart}, {"mission-complete", ShowComplete}, {"mission-bar", ShowBar}});
}

TEST(MissionPicturesTest, NineByTwentyOne) {
  Draw(testing::PICTURE_HEIGHT_9_21, "9x21", {{"mission-complete", ShowComplete}});
}

// The bar fills from where the language's text starts, and its goals are counted from there: in Arabic the first
// goal, at 30 %, stands right of the middle and the fill grows from the right end.
TEST(MissionPicturesTest, TheBarRunsTheWayTheLanguageReads) {
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.name);
    const bool fromTheRight = language.code == LanguageCode::AR;
    testing::Pictures pictures(testing::PICTURE_HEIGHT_9_16);
    Node& canvas = pictures.Open(language.code);
    ShowBar(canvas, language);
    // Rendering also lets the bar settle, so the positions below are measured after the layout has
    // run.
    pictures.Render(std::string("mission-bar-direction-") + language.name + "-9x16", SETTLE_SECONDS);
    const Node* track = canvas.FindChildPath("Chat/missionBar/missionContent/track");
    ASSERT_TRUE(track);
    const Image* fill = track->FindChildPath("progressFill")->Get<Image>();
    EXPECT_EQ(fill->GetFillOrigin(), fromTheRight ? Image::FillOrigin::Right : Image::FillOrigin::Left);
    const Node* firstGoal = track->FindChildPath("milestone");
    ASSERT_TRUE(firstGoal);
    // Compares two booleans, so both directions are checked: a goal at 30 percent counted from the
    // left lies left of the middle, and counted from the right it lies at 70 percent of the width.
    EXPECT_EQ(firstGoal->WorldRect().Center().x > track->WorldRect().Center().x, fromTheRight);
    testing::Pictures::Close();
  }
}

// While the fill moves, a spark rides its end, leftwards in Arabic, over a glow that shows meanwhile, and the track
// swells within the card; the spark and the glow go when it stops.
TEST(MissionPicturesTest, ASparkRidesTheFillWhileItMoves) {
  // Going from 64 to 90 passes no goal, since the nearest ones are at 60 and 100, so the test sees
  // the fill's movement alone.
  constexpr float AFTER = 90;
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.name);
    const bool fromTheRight = language.code == LanguageCode::AR;
    testing::Pictures pictures(testing::PICTURE_HEIGHT_9_16);
    Node& canvas = pictures.Open(language.code);
    MissionDisplayerPanel& bar = BuildBar(canvas, language);
    // Building the bar already refreshed it to 64; this wait lets that first change finish, or the
    // spark and the glow could still be showing in the checks below.
    pictures.frames.StepSeconds(SETTLE_SECONDS);
    const Node* content = canvas.FindChildPath("Chat/missionBar/missionContent");
    ASSERT_TRUE(content);
    const Node* spark = content->FindChildPath("progressEffect");
    const Node* glow = content->FindChildPath("spikeyGlow");
    ASSERT_TRUE(spark && glow);
    EXPECT_FALSE(spark->ActiveSelf());
    EXPECT_FALSE(glow->ActiveSelf());
    // Taken while the spark is still hidden, as the starting point for measuring its movement.
    const float before = spark->WorldRect().Center().x;

    const MissionState gain = Mission(language, AFTER);
    bar.Refresh(&gain);
    pictures.Render(std::string("mission-bar-filling-") + language.name + "-9x16", FILL_SECONDS / 4);
    EXPECT_TRUE(spark->ActiveSelf());
    EXPECT_TRUE(glow->ActiveSelf());
    const float moved = spark->WorldRect().Center().x - before;
    // Without a minimum distance, a spark that stood still would pass the direction check below in
    // English and German, where a movement of 0 is also "not leftwards".
    EXPECT_GT(std::abs(moved), 1);
    EXPECT_EQ(moved < 0, fromTheRight);
    const Image& fill = *bar.progressFill;
    const Rect track = fill.GetNode().WorldRect();
    // The fill amount counts from the end where the fill starts, while the rectangle counts from
    // its left edge. At 0.75 in Arabic, the fill's end therefore lies at 0.25 of the width.
    const float along = fromTheRight ? 1 - fill.FillAmount() : fill.FillAmount();
    EXPECT_NEAR(spark->WorldRect().Center().x, track.x + track.width * along, 1);
    EXPECT_NEAR(glow->WorldRect().Center().x, spark->WorldRect().Center().x, 1);
    // The track swells meanwhile, and neither it nor a goal marker leaves the card.
    const Rect card = content->WorldRect();
    const Node& trackNode = *content->FindChildPath("track");
    // Makes sure the track is really enlarged at this moment; at its normal size the bounds below
    // would say nothing about the swell.
    EXPECT_GT(trackNode.Scale().x, 1);
    for (size_t index = 0; index < trackNode.ChildCount(); ++index) {
      const Rect part = trackNode.Child(index).WorldRect();
      EXPECT_GE(part.x, card.x) << trackNode.Child(index).Name();
      EXPECT_LE(part.x + part.width, card.x + card.width) << trackNode.Child(index).Name();
    }

    // Together with the quarter already rendered this makes 0.75 s, past the 0.6 s of the fill.
    pictures.frames.StepSeconds(FILL_SECONDS);
    EXPECT_FALSE(spark->ActiveSelf());
    EXPECT_FALSE(glow->ActiveSelf());
    testing::Pictures::Close();
  }
}

// A mission that reached no goal pays nothing to double: the card shows neither the double nor its hint.
TEST(MissionPicturesTest, ACompleteCardWithoutDiamondsOffersNoDouble) {
  testing::Pictures pictures(testing::PICTURE_HEIGHT_9_16);
  const Language& english = Languages().front();
  auto* panel = AddManager(pictures.Open(english.code)).ShowPanel<MissionCompletePanel>();
  ASSERT_TRUE(panel);
  // 20 percent is short of the first goal at 30, hence 0 diamonds.
  panel->Setup(english.missionName, 20, 0, Tiers());
  pictures.Render("mission-complete-nothing-en-9x16", SETTLE_SECONDS);
  for (const char* path : {"card/content/rvGroup/rvHint", "card/content/rvGroup/rvButton"}) {
    const Node* node = panel->GetNode().FindChildPath(path);
    ASSERT_TRUE(node) << path;
    // Checked through the hierarchy, so it is enough if the group around the hint and the button
    // is hidden.
    EXPECT_FALSE(node->ActiveInHierarchy()) << path;
  }
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
